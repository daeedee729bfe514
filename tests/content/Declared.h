// What a content generator says it writes: the entries of the NAME.manifest.json it keeps next
// to its output (tools/common/Manifest.h). The content checks walk these instead of a list of
// their own, so a picture or clip added to a generator is checked without touching the tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/resources/JsonDocument.h"
#include "engine/resources/Resources.h"

namespace content {

struct Declared {
    std::string path;     // below the manifest's folder
    nlohmann::json entry;  // the whole entry (sizes and the like)
};

// The files a manifest lists; fails the test, naming the manifest, when it is missing, cannot be
// read, lists nothing or has an entry without a path.
inline std::vector<Declared> DeclaredFiles(const std::filesystem::path& manifest) {
    std::vector<Declared> out;
    if (!std::filesystem::is_regular_file(manifest)) {
        ADD_FAILURE() << "missing: " << manifest << " (the generator writes it with its output)";
        return out;
    }
    nlohmann::json doc;
    try {
        doc = engine::ReadJsonDocument(manifest.string());
    } catch (const engine::ResourceError& err) {
        ADD_FAILURE() << err.what();
        return out;
    }
    if (!doc.is_object() || !doc.contains("files") || !doc["files"].is_array() || doc["files"].empty()) {
        ADD_FAILURE() << manifest << ": no list of files (\"files\")";
        return out;
    }
    for (const nlohmann::json& entry : doc["files"]) {
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
            ADD_FAILURE() << manifest << ": an entry without a path: " << entry.dump();
            continue;
        }
        out.push_back({entry["path"].get<std::string>(), entry});
    }
    return out;
}

}  // namespace content
