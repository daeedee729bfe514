// The list of files a generator writes, kept next to its output as NAME.manifest.json:
//   {"generator": "tools/NAME", "files": [{"path": "UI/btn_green.png", ...}, ...]}
// one entry a line, paths relative to the manifest's folder. The content tests read it to know
// what to check; the reproduction check (tools/CheckGenerated.cmake) reads the committed one to
// find files the generator no longer writes. Header only, shared by the C++ generators.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace manifest {

namespace fs = std::filesystem;

// Writes the manifest of `entries` (each needs a "path") into `dir`; false when it cannot.
inline bool Write(const fs::path& dir, const std::string& generator, const std::vector<nlohmann::json>& entries) {
    std::ofstream out(dir / (generator + ".manifest.json"), std::ios::binary);
    out << "{\n  \"generator\": \"tools/" << generator << "\",\n  \"files\": [\n";
    for (size_t i = 0; i < entries.size(); ++i) out << "    " << entries[i].dump() << (i + 1 < entries.size() ? ",\n" : "\n");
    out << "  ]\n}\n";
    return bool(out.flush());
}

// Removes the files that the manifest already in `dir` names but `paths` no longer has, so that
// writing into the assets never leaves a renamed or dropped file behind. Only plain relative
// paths below `dir` are touched; an unreadable manifest is reported and left alone.
inline void RemoveNoLongerWritten(const fs::path& dir, const std::string& generator, const std::set<std::string>& paths) {
    const fs::path file = dir / (generator + ".manifest.json");
    if (!fs::is_regular_file(file)) return;
    try {
        std::ifstream in(file);
        const nlohmann::json old = nlohmann::json::parse(in);
        for (const auto& entry : old.at("files")) {
            const fs::path rel = entry.at("path").get<std::string>();
            if (rel.empty() || rel.is_absolute()) continue;
            bool below = true;
            for (const auto& part : rel) below = below && part != "..";
            if (!below || paths.count(rel.generic_string())) continue;
            if (fs::is_regular_file(dir / rel) && fs::remove(dir / rel))
                std::printf("%s: removed %s (no longer written)\n", generator.c_str(), rel.generic_string().c_str());
        }
    } catch (const std::exception& err) {
        std::fprintf(stderr, "%s: %s is not a manifest, no old files removed (%s)\n", generator.c_str(),
                     file.string().c_str(), err.what());
    }
}

}  // namespace manifest
