// JSON documents with errors that name the file, line and column. This header pulls in the JSON
// library: include it from .cpp files only.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Parses text; throws ResourceError "FILE: line L, column C: WHAT" when it is not valid JSON.
nlohmann::json ParseJsonDocument(const std::string& text, const std::string& file);
// Reads and parses a file, with the same errors.
nlohmann::json ReadJsonDocument(const std::string& file);
// "a number", "a text", "an array" ... for messages.
const char* JsonKindName(const nlohmann::json& j);

}  // namespace engine
