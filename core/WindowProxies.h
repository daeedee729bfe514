// The per-window proxies with nothing to do: each window has one, with empty Ready and OnClear.
// Only LoadingProxy (core/LoadingProxy.h) and StageProxy (data/StageProxy.h) are ever used.
#pragma once

#include "core/ProxyBase.h"

namespace Quillon::UI {

class EntryProxy : public ProxyBase<EntryProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

class HoldToPlayProxy : public ProxyBase<HoldToPlayProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

class LevelComProxy : public ProxyBase<LevelComProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

class LevelEnterProxy : public ProxyBase<LevelEnterProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

class LobbyProxy : public ProxyBase<LobbyProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

class MapProxy : public ProxyBase<MapProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

class SetUpProxy : public ProxyBase<SetUpProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

class TipProxy : public ProxyBase<TipProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

class WorkshopProxy : public ProxyBase<WorkshopProxy> {
public:
    void Ready() override {}
    void OnClear() override {}
};

}  // namespace Quillon::UI
