// A window behaviour for tests: it writes its hooks and notifications into a journal.
#pragma once

#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace testing_support {

std::vector<std::string>& WindowJournal();

class ProbeWindow : public Quillon::UI::UIBase {
public:
    std::vector<int> interest;  // notification ids of the interest list
    bool noList = false;        // leave the interest list unset (a broken window)
    int readies = 0, handled = 0;

    void VisitFields(engine::FieldVisitor& f) override {
        UIBase::VisitFields(f);
        f.List("interest", interest);
        f.Bool("noList", noList);
    }
    void OnMemberVars() override { Log("OnMemberVars"); }
    void SetInterestNotify() override {
        Log("SetInterestNotify");
        if (noList) return;
        std::vector<CLIENT_NOTIFI_ID> ids;
        for (int i : interest) ids.push_back(static_cast<CLIENT_NOTIFI_ID>(i));
        mNotificationList = ids;
    }
    void Init() override { Log("Init"); }
    void Ready() override { ++readies; Log("Ready"); }
    void OnClear() override { Log("OnClear"); }
    void HandleNotification(const NotifyArgs& args) override {
        ++handled;
        Log("Handle " + std::to_string(static_cast<int>(args.NotifyID)));
    }

private:
    void Log(const std::string& hook) { WindowJournal().push_back(gameObject().name() + ":" + hook); }
};

void RegisterProbeWindow();

}  // namespace testing_support
