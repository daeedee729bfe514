// What the fuzz targets share: every component registered once, the log kept quiet, a scratch
// asset folder in memory-backed storage where each input is written as a document, and a fresh
// engine per input (so that no input sees what an earlier one left behind).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace fuzz {

// Components of the engine and of every game layer, the console log off; once per process.
void SetUpProcess();

// A scratch folder for this process, searched before the shipped assets.
const std::string& ScratchAssets();
const std::string& ScratchData();
// Writes the input below the scratch assets ("Config/cfg_pstage.json") and returns its path.
std::string WriteScratch(const std::string& relative, const uint8_t* data, size_t size);

// A headless engine over the scratch assets, then the shipped ones; the data folder emptied.
std::unique_ptr<engine::Engine> MakeEngine();
// Drops the engine and the log lines it captured.
void EndEngine(std::unique_ptr<engine::Engine>& e);

}  // namespace fuzz
