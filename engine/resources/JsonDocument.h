// JSON documents with errors that name the file, line and column. This header pulls in the JSON
// library: include it from .cpp files only.
//
// Every document is held to two limits of ours besides the JSON grammar: arrays and objects
// nested at most kMaxJsonDepth deep (the readers above walk the tree recursively), and numbers
// with a fraction or an exponent within the range of a 32-bit float (what every reader stores
// them in). A document past either is refused like one with a syntax error.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr int kMaxJsonDepth = 100;

// Parses text; throws ResourceError "FILE: line L, column C: WHAT" when it is not valid JSON,
// nests too deep or holds a number out of range.
nlohmann::json ParseJsonDocument(const std::string& text, const std::string& file);
// Reads and parses a file, with the same errors.
nlohmann::json ReadJsonDocument(const std::string& file);
// "a number", "a text", "an array" ... for messages.
const char* JsonKindName(const nlohmann::json& j);

}  // namespace engine
