// NotifyList: the notifications a behaviour hears, listed once. It subscribes them all when the
// behaviour is enabled (a window: opened) and unsubscribes them all when it is disabled (closed):
//
//     const NotifyList kHeard{CLIENT_NOTIFI_ID::SOUND_CHANGE, CLIENT_NOTIFI_ID::CAMERA_OPENED};
//     void AudioManager::OnEnable() { kHeard.Subscribe(this, &AudioManager::HandleNotification); }
//     void AudioManager::OnDisable() { kHeard.Unsubscribe(this); }
//
// Subscribe registers the handler in the list's order, which is the order in which a send reaches
// the subscribers of one identifier; Unsubscribe removes every subscription the observer has for
// each identifier of the list.
#pragma once

#include <initializer_list>
#include <type_traits>
#include <vector>

#include "core/CLIENT_NOTIFI_ID.h"
#include "core/ExNotify.h"

class NotifyList {
public:
    NotifyList(std::initializer_list<CLIENT_NOTIFI_ID> ids) : mIds(ids) {}
    explicit NotifyList(std::vector<CLIENT_NOTIFI_ID> ids) : mIds(std::move(ids)) {}

    template <class C, class M, class = std::enable_if_t<std::is_base_of_v<M, C>>>
    void Subscribe(C* observer, void (M::*handler)(const NotifyArgs&)) const {
        ExNotify& bus = ExNotify::Instance();
        for (CLIENT_NOTIFI_ID id : mIds) bus.RegisterNotify(id, observer, handler);
    }
    void Unsubscribe(const void* observer) const {
        ExNotify& bus = ExNotify::Instance();
        for (CLIENT_NOTIFI_ID id : mIds) bus.UnRegisterNotify(id, observer);
    }

    const std::vector<CLIENT_NOTIFI_ID>& ids() const { return mIds; }

private:
    std::vector<CLIENT_NOTIFI_ID> mIds;
};
