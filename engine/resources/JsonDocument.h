// JSON documents with errors that name the file, line and column. This header pulls in the JSON
// library: include it from .cpp files only.
//
// Every document is held to two limits of ours besides the JSON grammar: arrays and objects
// nested at most kMaxJsonDepth deep (the readers above walk the tree recursively), and numbers
// with a fraction or an exponent within the range of a 32-bit float (what every reader stores
// them in). A document past either is refused like one with a syntax error.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr int kMaxJsonDepth = 100;

// For documents that are not read into floats (the player record): any finite or infinite
// number is let through as it is, and members named twice in one object are reported.
struct JsonReading {
    bool floatsWithinFloatRange = true;
    std::vector<std::string>* repeatedMembers = nullptr;  // "Level", "StageList[2].Id": the last value is kept
};

// Parses text; throws ResourceError "FILE: line L, column C: WHAT" when it is not valid JSON,
// nests too deep or holds a number out of range.
nlohmann::json ParseJsonDocument(const std::string& text, const std::string& file, const JsonReading& reading = {});
// Reads and parses a file, with the same errors.
nlohmann::json ReadJsonDocument(const std::string& file);
// "a number", "a text", "an array" ... for messages.
const char* JsonKindName(const nlohmann::json& j);

}  // namespace engine
