#include "data/PlayerRecordFile.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonDocument.h"

namespace Quillon::Core {

namespace {

using ordered = nlohmann::ordered_json;
using nlohmann::json;

[[noreturn]] void Wrong(const std::string& where, const char* wanted, const json& v) {
    throw PlayerRecordError("member " + where + " must be " + wanted + ", not " + engine::JsonKindName(v));
}

// Fills fields from the members of one JSON object; missing members leave the field alone.
class MemberReader {
public:
    MemberReader(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

    void Text(const char* name, std::string& field) const {
        if (const json* v = Find(name)) {
            if (v->is_null()) field.clear();
            else if (v->is_string()) field = v->get<std::string>();
            else Wrong(Where(name), "a text", *v);
        }
    }
    void Int64(const char* name, int64_t& field) const {
        if (const json* v = Find(name)) {
            if (!v->is_number_integer() ||
                (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())))
                Wrong(Where(name), "a 64-bit integer", *v);
            field = v->get<int64_t>();
        }
    }
    void Int(const char* name, int& field) const {
        int64_t wide = field;
        Int64(name, wide);
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
            throw PlayerRecordError("member " + Where(name) + " is outside the 32-bit range: " + std::to_string(wide));
        field = static_cast<int>(wide);
    }
    void Bool(const char* name, bool& field) const {
        if (const json* v = Find(name)) {
            if (!v->is_boolean()) Wrong(Where(name), "true or false", *v);
            field = v->get<bool>();
        }
    }
    template <class Item, class ReadItem>
    void List(const char* name, std::vector<Item>& field, ReadItem readItem) const {
        const json* v = Find(name);
        if (!v) return;
        if (!v->is_array()) Wrong(Where(name), "an array", *v);
        std::vector<Item> items;
        for (size_t i = 0; i < v->size(); ++i) {
            const json& element = (*v)[i];
            const std::string at = Where(name) + "[" + std::to_string(i) + "]";
            if (!element.is_object()) Wrong(at, "an object", element);
            Item item;
            readItem(MemberReader(element, at), item);
            items.push_back(item);
        }
        field = std::move(items);
    }

private:
    const json* Find(const char* name) const {
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }
    std::string Where(const char* name) const { return where_.empty() ? name : where_ + "." + name; }

    const json& object_;
    std::string where_;
};

}  // namespace

std::string WritePlayerRecord(const UPlayer& p) {
    ordered out = ordered::object();
    out["Id"] = p.Id;
    out["LastLoginTime"] = p.LastLoginTime;
    out["LastLogoutTime"] = p.LastLogoutTime;
    out["LastUpdateTime"] = p.LastUpdateTime;
    out["StartTime"] = p.StartTime;
    ordered stages = ordered::array();
    for (const UStage& s : p.StageList) stages.push_back(ordered{{"Id", s.Id}, {"IsUnlock", s.IsUnlock}});
    out["StageList"] = std::move(stages);
    ordered punches = ordered::array();
    for (const UPunch& u : p.PunchList) punches.push_back(ordered{{"Id", u.Id}, {"User", u.User}});
    out["PunchList"] = std::move(punches);
    out["BrushLevel"] = p.BrushLevel;
    out["MaxStage"] = p.MaxStage;
    out["Level"] = p.Level;
    out["usedPunchId"] = p.usedPunchId;
    ordered locks = ordered::array();
    for (const ULockPunch& l : p.LockPunchTimes) locks.push_back(ordered{{"Id", l.Id}, {"Times", l.Times}});
    out["LockPunchTimes"] = std::move(locks);
    out["Teaching"] = p.Teaching;
    out["Sound"] = p.Sound;
    out["Vibrate"] = p.Vibrate;
    return out.dump(2) + "\n";
}

UPlayer ReadPlayerRecord(const std::string& text) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        throw PlayerRecordError(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!document.is_object())
        throw PlayerRecordError(std::string("the record must be a JSON object, not ") + engine::JsonKindName(document));

    UPlayer p;
    const MemberReader r(document, "");
    r.Text("Id", p.Id);
    r.Int64("LastLoginTime", p.LastLoginTime);
    r.Int64("LastLogoutTime", p.LastLogoutTime);
    r.Int64("LastUpdateTime", p.LastUpdateTime);
    r.Int64("StartTime", p.StartTime);
    r.List("StageList", p.StageList, [](const MemberReader& m, UStage& s) {
        m.Int("Id", s.Id);
        m.Bool("IsUnlock", s.IsUnlock);
    });
    r.List("PunchList", p.PunchList, [](const MemberReader& m, UPunch& u) {
        m.Int("Id", u.Id);
        m.Int("User", u.User);
    });
    r.Int("BrushLevel", p.BrushLevel);
    r.Int("MaxStage", p.MaxStage);
    r.Int("Level", p.Level);
    r.Int("usedPunchId", p.usedPunchId);
    r.List("LockPunchTimes", p.LockPunchTimes, [](const MemberReader& m, ULockPunch& l) {
        m.Int("Id", l.Id);
        m.Int("Times", l.Times);
    });
    r.Bool("Teaching", p.Teaching);
    r.Bool("Sound", p.Sound);
    r.Bool("Vibrate", p.Vibrate);
    return p;
}

}  // namespace Quillon::Core
