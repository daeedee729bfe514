/*
 * Writes a UPlayer as JSON text and reads it back, keeping whatever is still usable. On reading,
 * MemberReader checks kinds and returns a fault as text instead of throwing, while Salvage decides
 * what replaces the faulty value and adds a line to the damage list. SalvagePlayerRecord pairs
 * every field with its check, and ReadPlayerRecord runs the same path but throws on the first
 * damage line. A new field needs a line in both WritePlayerRecord and SalvagePlayerRecord, or it
 * is lost between saving and loading.
 */
#include "data/PlayerRecordFile.h"

#include <limits>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonDocument.h"

namespace Quillon::Core {

namespace {

using ordered = nlohmann::ordered_json;
using nlohmann::json;

// ReadPlayerRecord cuts a damage line at its last ": ", so these endings must start with that mark
// and not contain it again.
constexpr const char* kReplaced = ": a new player's value is used";
constexpr const char* kDropped = ": the entry is dropped";

std::string Wrong(const std::string& where, const char* wanted, const json& v) {
    return "member " + where + " must be " + wanted + ", not " + engine::JsonKindName(v);
}

// Reads members of one JSON object into fields. A member of the wrong kind leaves its field as
// it is and returns the fault; a missing one leaves the field alone and is no fault.
class MemberReader {
public:
    // The object is held by reference and must outlive the reader. The second argument is the path
    // put before member names in faults, empty for the record itself.
    MemberReader(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

    std::optional<std::string> Text(const char* name, std::string& field) const {
        const json* v = Find(name);
        if (!v) return std::nullopt;
        // A null counts as an empty text, not as damage.
        if (v->is_null()) field.clear();
        else if (v->is_string()) field = v->get<std::string>();
        else return Wrong(Where(name), "a text", *v);
        return std::nullopt;
    }
    std::optional<std::string> Int64(const char* name, int64_t& field) const {
        const json* v = Find(name);
        if (!v) return std::nullopt;
        // The library keeps non-negative numbers as unsigned, so 9223372036854775808 passes as an
        // integer but would turn negative when read as int64_t; the second test catches it. A
        // number with a fraction, even 1.0, is refused.
        if (!v->is_number_integer() ||
            (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())))
            return Wrong(Where(name), "a 64-bit integer", *v);
        field = v->get<int64_t>();
        return std::nullopt;
    }
    std::optional<std::string> Int(const char* name, int& field) const {
        // Starting from the field's own value means a missing member passes the range test and is
        // written back unchanged.
        int64_t wide = field;
        if (auto fault = Int64(name, wide)) return fault;
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
            return "member " + Where(name) + " is outside the 32-bit range: " + std::to_string(wide);
        field = static_cast<int>(wide);
        return std::nullopt;
    }
    std::optional<std::string> Bool(const char* name, bool& field) const {
        const json* v = Find(name);
        if (!v) return std::nullopt;
        if (!v->is_boolean()) return Wrong(Where(name), "true or false", *v);
        field = v->get<bool>();
        return std::nullopt;
    }
    // An entry's Id, which it cannot do without.
    std::optional<std::string> Id(int& field) const {
        // Int treats a missing member as no fault, so the absence has to be caught here.
        if (!Find("Id")) return "member " + Where("Id") + " is missing";
        return Int("Id", field);
    }
    bool Has(const char* name) const { return Find(name) != nullptr; }
    const json* Find(const char* name) const {
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }
    // Gives "Level" for a member of the record itself and "StageList[3].Id" for one inside a list
    // entry.
    std::string Where(const char* name) const { return where_.empty() ? name : where_ + "." + name; }

private:
    const json& object_;
    std::string where_;
};

// Applies one check after another to the same document, adding damage lines in the order of the
// calls. The document and the damage list are held by reference and must outlive it.
class Salvage {
public:
    Salvage(const json& document, std::vector<std::string>& damage) : r_(document, ""), damage_(damage) {}

    // A missing member is no fault, so the field keeps what it held before the call; the caller
    // must have filled it with the new player's value already.
    template <class T, class ReadMember>
    void Member(T& field, const T& fresh, ReadMember read) {
        if (auto fault = read(r_, field)) {
            field = fresh;
            damage_.push_back(*fault + kReplaced);
        }
    }
    // readItem returns the entry's first fault; keep says whether a sound entry stays.
    template <class Item, class ReadItem, class Keep>
    void List(const char* name, std::vector<Item>& field, const std::vector<Item>& fresh, ReadItem readItem, Keep keep) {
        const json* v = r_.Find(name);
        if (!v) {
            field = fresh;
            return;
        }
        if (!v->is_array()) {
            field = fresh;
            damage_.push_back(Wrong(name, "an array", *v) + kReplaced);
            return;
        }
        std::vector<Item> items;
        size_t count = v->size();
        // The limit counts places in the file, not entries kept: a dropped entry among the first
        // kMaxListEntries does not make room for a later one.
        if (count > kMaxListEntries) {
            damage_.push_back("member " + std::string(name) + " holds " + std::to_string(count) + " entries, more than " +
                              std::to_string(kMaxListEntries) + ": the entries after the first " +
                              std::to_string(kMaxListEntries) + " are dropped");
            count = kMaxListEntries;
        }
        for (size_t i = 0; i < count; ++i) {
            const json& element = (*v)[i];
            // The index is the entry's place in the file, so damage lines still point at the right
            // entry after earlier ones were dropped.
            const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
            if (!element.is_object()) {
                damage_.push_back(Wrong(at, "an object", element) + kDropped);
                continue;
            }
            // Members missing from an entry keep the struct's defaults, not values from the fresh
            // list: a UStage without IsUnlock is locked, and a ULockPunch without Times has 1.
            Item item;
            if (auto fault = readItem(MemberReader(element, at), item)) {
                damage_.push_back(*fault + kDropped);
                continue;
            }
            // This runs before the entry is added, so the size of items is the index the entry
            // will get. The step may also change entries already kept, as the stage list does.
            if (auto fault = keep(items, item, at)) {
                damage_.push_back(*fault + kDropped);
                continue;
            }
            items.push_back(item);
        }
        // A list of which nothing could be read is as good as missing.
        if (items.empty() && !v->empty()) items = fresh;
        // An array that is empty in the file is still empty here, so a list the player really has
        // nothing in is not refilled from the new record.
        field = std::move(items);
    }

private:
    MemberReader r_;
    std::vector<std::string>& damage_;
};

// The keep step for lists that accept repeated entries; it refuses nothing.
template <class Item>
std::optional<std::string> KeepAll(const std::vector<Item>&, const Item&, const std::string&) {
    return std::nullopt;
}

using Fault = std::optional<std::string>;

// A whole number within [lo, hi].
auto Bounded(const char* name, int lo, int hi) {
    // The field is written only once the value is in range. With bounds 0 and 1000000, a Times of
    // -1 gives "member LockPunchTimes[0].Times is -1, outside 0 to 1000000".
    return [=](const MemberReader& r, int& field) -> Fault {
        int value = field;
        if (auto fault = r.Int(name, value)) return fault;
        if (value < lo || value > hi)
            return "member " + r.Where(name) + " is " + std::to_string(value) + ", outside " + std::to_string(lo) +
                   " to " + std::to_string(hi);
        field = value;
        return std::nullopt;
    };
}

// The id of a table row: a member that names no row the tables have is damage.
auto RowId(const char* name, const std::set<int>* ids, const char* what) {
    return [=](const MemberReader& r, int& field) -> Fault {
        int value = field;
        if (auto fault = r.Int(name, value)) return fault;
        // A null set turns the check off. A missing member is let through as well, so a default id
        // is not reported as something the file named.
        if (ids && r.Has(name) && !ids->count(value))
            return "member " + r.Where(name) + " names " + what + " " + std::to_string(value) +
                   ", which the tables do not have";
        field = value;
        return std::nullopt;
    };
}

}  // namespace

// ordered_json keeps members in the order they are added, where the plain json type would sort
// them by name, so the order of these assignments is the order in the file.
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
    ordered seen = ordered::array();
    for (const USeenBoard& b : p.SeenBoards) seen.push_back(ordered{{"Id", b.Id}});
    out["SeenBoards"] = std::move(seen);
    out["Quality"] = p.Quality;
    // With its default settings dump throws on text that is not valid UTF-8, so the player's Id
    // must be valid.
    return out.dump(2) + "\n";
}

SalvagedRecord SalvagePlayerRecord(const std::string& text, const UPlayer& fresh, const RecordTables* tables) {
    // Tested before parsing, so an oversized file costs no parse. The limit is 4194304 bytes, and
    // a text of exactly that length is still read.
    if (text.size() > kMaxRecordBytes)
        throw PlayerRecordError("longer than any record the game writes (more than " +
                                std::to_string(kMaxRecordBytes) + " bytes)");
    json document;
    std::vector<std::string> repeated;
    try {
        // The record holds no fractions: a number of any size is read, and is damage only where
        // a member of the record is meant.
        document = engine::ParseJsonDocument(text, "the record", engine::JsonReading{false, &repeated});
    } catch (const std::exception& e) {
        // Parser errors are rethrown as PlayerRecordError, so a caller meets one exception type
        // whether the text is too long, malformed or not an object.
        throw PlayerRecordError(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!document.is_object())
        throw PlayerRecordError(std::string("the record must be a JSON object, not ") + engine::JsonKindName(document));

    // Starting from a copy of the new player is what gives missing members their values, since
    // Member leaves those fields alone.
    SalvagedRecord out{fresh, {}};
    for (const std::string& member : repeated)
        out.damage.push_back("member " + member + " is named more than once: its last value is used");
    UPlayer& p = out.player;
    Salvage s(document, out.damage);
    // These bind a member name to a MemberReader method, in the form Member calls: a reader and
    // the field to fill.
    auto text_ = [](const char* name) { return [name](const MemberReader& r, std::string& f) { return r.Text(name, f); }; };
    auto int64 = [](const char* name) { return [name](const MemberReader& r, int64_t& f) { return r.Int64(name, f); }; };
    auto flag = [](const char* name) { return [name](const MemberReader& r, bool& f) { return r.Bool(name, f); }; };
    const std::set<int>* punches = tables ? &tables->punches : nullptr;

    s.Member(p.Id, fresh.Id, text_("Id"));
    s.Member(p.LastLoginTime, fresh.LastLoginTime, int64("LastLoginTime"));
    s.Member(p.LastLogoutTime, fresh.LastLogoutTime, int64("LastLogoutTime"));
    s.Member(p.LastUpdateTime, fresh.LastUpdateTime, int64("LastUpdateTime"));
    s.Member(p.StartTime, fresh.StartTime, int64("StartTime"));
    // The stored indexes stay right because kept entries are only ever appended, never removed or
    // moved.
    std::unordered_map<int, size_t> stageAt;  // stage id -> its entry among those kept
    s.List(
        "StageList", p.StageList, fresh.StageList,
        [](const MemberReader& m, UStage& st) -> Fault {
            if (auto f = m.Id(st.Id)) return f;
            return m.Bool("IsUnlock", st.IsUnlock);
        },
        // One entry per stage: a second one for the same stage is dropped, its unlock kept.
        [&stageAt](std::vector<UStage>& kept, const UStage& st, const std::string& at) -> Fault {
            // emplace leaves an existing entry alone, so it->second leads to the first one kept.
            // For stages 5 locked, 7 locked, 5 unlocked, the third finds index 0, unlocks that
            // entry and is itself dropped with a damage line.
            auto [it, added] = stageAt.emplace(st.Id, kept.size());
            if (added) return std::nullopt;
            kept[it->second].IsUnlock = kept[it->second].IsUnlock || st.IsUnlock;
            return "member " + at + " is a second entry for stage " + std::to_string(st.Id);
        });
    s.List(
        "PunchList", p.PunchList, fresh.PunchList,
        [punches](const MemberReader& m, UPunch& u) -> Fault {
            // Id comes first because it insists that the member is there; RowId alone would accept
            // an entry without one.
            if (auto f = m.Id(u.Id)) return f;
            if (auto f = RowId("Id", punches, "press head")(m, u.Id)) return f;
            return Bounded("User", 0, 1)(m, u.User);
        },
        KeepAll<UPunch>);
    s.Member(p.BrushLevel, fresh.BrushLevel, RowId("BrushLevel", tables ? &tables->brushes : nullptr, "upgrade level"));
    s.Member(p.MaxStage, fresh.MaxStage, RowId("MaxStage", tables ? &tables->stages : nullptr, "stage"));
    // Checked by range and not against the stage ids, because Level may rise past the end of the
    // stage table.
    s.Member(p.Level, fresh.Level, Bounded("Level", 1, kMaxLevel));
    s.Member(p.usedPunchId, fresh.usedPunchId, RowId("usedPunchId", punches, "press head"));
    s.List(
        "LockPunchTimes", p.LockPunchTimes, fresh.LockPunchTimes,
        [punches](const MemberReader& m, ULockPunch& l) -> Fault {
            if (auto f = m.Id(l.Id)) return f;
            if (auto f = RowId("Id", punches, "press head")(m, l.Id)) return f;
            return Bounded("Times", 0, kMaxLevel)(m, l.Times);
        },
        KeepAll<ULockPunch>);
    s.Member(p.Teaching, fresh.Teaching, flag("Teaching"));
    s.Member(p.Sound, fresh.Sound, flag("Sound"));
    s.Member(p.Vibrate, fresh.Vibrate, flag("Vibrate"));
    s.List(
        "SeenBoards", p.SeenBoards, fresh.SeenBoards, [](const MemberReader& m, USeenBoard& b) -> Fault { return m.Id(b.Id); },
        // A board seen twice is a board seen: the second entry goes.
        [](std::vector<USeenBoard>& kept, const USeenBoard& b, const std::string& at) -> Fault {
            for (const USeenBoard& earlier : kept)
                if (earlier.Id == b.Id) return "member " + at + " is a second entry for board " + std::to_string(b.Id);
            return std::nullopt;
        });
    // Any whole number: one this game does not know (a newer game's) draws as the screen suits.
    s.Member(p.Quality, fresh.Quality, [](const MemberReader& m, int& q) -> Fault { return m.Int("Quality", q); });
    return out;
}

UPlayer ReadPlayerRecord(const std::string& text) {
    // No tables are passed, so ids that name no table row are not faults in this reading.
    SalvagedRecord read = SalvagePlayerRecord(text, UPlayer());
    if (!read.damage.empty()) {
        std::string first = read.damage.front();
        // Takes off the note on what salvage did: "member Level is 0, outside 1 to 1000000: a new
        // player's value is used" loses everything from the last ": " on. Searching from the end
        // matters because the fault itself may contain that mark.
        first = first.substr(0, first.rfind(": "));
        throw PlayerRecordError(first);
    }
    // A member of a local variable is not moved by a plain return, so without std::move the whole
    // player would be copied.
    return std::move(read.player);
}

}  // namespace Quillon::Core
