// Texts: every text the player reads, by name, from the table "Config/cfg_text": one row per text,
// its "key" and one column per language. "zh", the game's own texts, is the default and must be
// there for every key; another language is a second column ("en", ...), and a text it lacks
// falls back to "zh". Window layouts name a text by its key (a Text's "key", resolved when the
// text is made); code asks Get or Format. A key the table lacks shows as the key itself, with one
// warning per key.
//
//   Texts::Get("workshop.pause")                 -> "暂停"
//   Texts::Format("workshop.level", 8)           -> "第 8 单"
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Format.h"

namespace Quillon::Core {

class Texts {
public:
    static constexpr const char* kTable = "cfg_text";
    static constexpr const char* kDefaultLanguage = "zh";

    // Reads the table (again); a missing table, a row without a key or a "zh" text, or a key
    // given twice is a TableLoadError naming the file and the row. Get loads it on first use.
    static void Load();
    // The text of `key` in the current language.
    static const std::string& Get(std::string_view key);
    template <class... A>
    static std::string Format(std::string_view key, A&&... args) {
        return engine::Format(Get(key), std::forward<A>(args)...);
    }
    static bool Has(std::string_view key);
    // The column texts are taken from from now on ("zh" unless set).
    static void SetLanguage(std::string column);
    static const std::string& Language();
};

}  // namespace Quillon::Core
