/*
 * Draws board kinds by weight and reads the level bands that give those draws other weights. The
 * public DrawCubeKind overloads all end in one template, which is handed a function from row index
 * to weight; the overloads taking a Random first wrap it as a DrawInclusive. ReadCubeBands builds
 * the bands from a text and the rows, LoadedCubeBands feeds it from the loaded tables, and
 * FindCubeBand picks the band for a level. A band's weights match rows by position, so they must
 * be used with the same rows in the same order.
 */
#include "data/CubeDraw.h"

#include <cctype>
#include <sstream>

#include "core/Const.h"
#include "data/TableManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Quillon::Core {

namespace {

// The flag is set before the last-board test, so a reward board drawn as the last board counts as
// the level's own. A replacement returns kind 2 but leaves the flag as it was.
int Take(const PCube& row, bool lastBoard, bool& rewardDrawn) {
    if (row.id == kRewardCubeId) rewardDrawn = true;
    return (lastBoard && !rewardDrawn) ? kRewardCubeId : row.id;
}

// Each row gets a fresh r over what is left. With weights 1 and 3, the first row is taken when r
// from [0, 4] is below 1, a chance of 1/4; otherwise 3 remains, and the second row is taken unless
// r is exactly 3, where the fallback after the loop returns it anyway.
template <class WeightOf>
int Draw(const TableRows<PCube>& rows, const WeightOf& weightOf, const DrawInclusive& draw, bool lastBoard, bool& rewardDrawn) {
    float total = 0.0f;
    for (size_t i = 0; i < rows.size(); ++i) total += static_cast<float>(weightOf(i));
    const PCube* lastPositive = nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        const float weight = static_cast<float>(weightOf(i));
        // A row of weight 0 also uses up a draw, so leaving such rows out would change the results
        // of a seeded sequence. The total must shrink only after this draw, since r has to cover
        // the current row too.
        const float r = draw(0.0f, total);
        total -= weight;
        if (r < weight) return Take(*rows[i], lastBoard, rewardDrawn);
        if (weight > 0) lastPositive = rows[i].get();
    }
    return lastPositive ? Take(*lastPositive, lastBoard, rewardDrawn) : 0;
}

// The function holds the generator by reference and must not outlive it; the overloads here use it
// only within one call.
DrawInclusive From(engine::Random& random) {
    return [&random](float min, float max) { return random.Range(min, max); };
}

// A whole number of digits only (no sign, no space), within int.
bool WholeNumber(const std::string& text, int& out) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so the conversion below cannot
    // throw. On false, out is left as it was.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::stoi(text);
    return true;
}

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, at)) out.push_back(item);
    // getline reports nothing after a final separator, so "30," would pass as one item; this makes
    // it two, "30" and an empty one, which then fails as a number.
    if (!text.empty() && text.back() == at) out.push_back("");
    return out;
}

}  // namespace

int DrawCubeKind(const TableRows<PCube>& rows, engine::Random& random, bool lastBoard, bool& rewardDrawn) {
    return DrawCubeKind(rows, From(random), lastBoard, rewardDrawn);
}

int DrawCubeKind(const TableRows<PCube>& rows, const DrawInclusive& draw, bool lastBoard, bool& rewardDrawn) {
    return Draw(rows, [&rows](size_t i) { return rows[i]->cube_weight; }, draw, lastBoard, rewardDrawn);
}

int DrawCubeKind(const TableRows<PCube>& rows, const std::vector<int>& weights, engine::Random& random, bool lastBoard,
                 bool& rewardDrawn) {
    return DrawCubeKind(rows, weights, From(random), lastBoard, rewardDrawn);
}

int DrawCubeKind(const TableRows<PCube>& rows, const std::vector<int>& weights, const DrawInclusive& draw, bool lastBoard,
                 bool& rewardDrawn) {
    return Draw(rows, [&weights](size_t i) { return i < weights.size() ? weights[i] : 0; }, draw, lastBoard, rewardDrawn);
}

// With the setting "21:5-6,41:6-7" and rows weighing "30,0" and "10,20", the bands get the weights
// {30, 10} and {0, 20}. An empty setting returns before the rows are looked at, so their
// band_weight is then not checked.
std::vector<CubeBand> ReadCubeBands(const std::string& setting, const TableRows<PCube>& rows, std::string& error) {
    error.clear();
    std::vector<CubeBand> bands;
    if (setting.empty()) return bands;
    const std::string where = std::string("Config/cfg_pconfig \"") + Const::KEY_CUBE_BANDS + "\"";
    auto fail = [&](const std::string& what) {
        error = what;
        return std::vector<CubeBand>{};
    };
    for (const std::string& entry : Split(setting, ',')) {
        // "21:5-6"
        const auto colon = entry.find(':'), dash = entry.find('-', colon == std::string::npos ? 0 : colon);
        CubeBand band;
        // The npos tests come first because the cuts after them need both positions. In "21:5-6"
        // the colon is at 2 and the dash at 4, giving "21", "5" and "6". A dash before the colon
        // stays in the first part and fails there as a non-digit.
        if (colon == std::string::npos || dash == std::string::npos || !WholeNumber(entry.substr(0, colon), band.firstLevel) ||
            !WholeNumber(entry.substr(colon + 1, dash - colon - 1), band.leastBoards) ||
            !WholeNumber(entry.substr(dash + 1), band.mostBoards))
            return fail(where + ": \"" + entry + "\" is not a band (first level:least-most boards, as \"21:5-6\")");
        // FindCubeBand relies on this rising order: the last band that matches is then the one
        // with the highest first level.
        if (band.firstLevel < 1 || (!bands.empty() && band.firstLevel <= bands.back().firstLevel))
            return fail(where + ": the band \"" + entry + "\" must start after the band before it, at level 1 or later");
        if (band.leastBoards < 1 || band.mostBoards < band.leastBoards)
            return fail(where + ": the band \"" + entry + "\" needs at least one board and its least no more than its most");
        bands.push_back(band);
    }
    for (const auto& row : rows) {
        const std::vector<std::string> items = Split(row->band_weight, ',');
        if (items.size() != bands.size() || row->band_weight.empty())
            return fail("Config/cfg_pcube: board " + std::to_string(row->id) + " gives " +
                        std::to_string(row->band_weight.empty() ? 0 : items.size()) + " band weights (\"" + row->band_weight +
                        "\") for the " + std::to_string(bands.size()) + " bands of " + where);
        for (size_t b = 0; b < bands.size(); ++b) {
            int w = 0;
            if (!WholeNumber(items[b], w))
                return fail("Config/cfg_pcube: board " + std::to_string(row->id) + "'s band weight \"" + items[b] +
                            "\" is not a whole number of 0 or more");
            bands[b].weights.push_back(w);
        }
    }
    // A draw over weights that are all 0 returns 0, which is no board kind, so such a band is
    // refused here.
    for (size_t b = 0; b < bands.size(); ++b) {
        int total = 0;
        for (int w : bands[b].weights) total += w;
        if (total == 0)
            return fail("Config/cfg_pcube: no board kind has a band weight above 0 in the band from level " +
                        std::to_string(bands[b].firstLevel) + " of " + where);
    }
    return bands;
}

std::vector<CubeBand> LoadedCubeBands() {
    const auto& tables = TableManager::Instance();
    const auto* settings = tables.GetPConfigData();
    const auto* cubes = tables.GetPCubeData();
    if (!settings || !cubes) return {};
    std::string text;
    // The value counts up to its first 'f', or whole if it has none. If the key appears twice, the
    // later row wins; if it is absent, the text stays empty and gives no bands and no error.
    for (const auto& row : *settings)
        if (row->key == Const::KEY_CUBE_BANDS) text = row->value.substr(0, row->value.find('f'));  // as every setting
    std::string error;
    std::vector<CubeBand> bands = ReadCubeBands(text, *cubes, error);
    if (!error.empty()) engine::log::Error(error + "; drawn levels draw without bands");
    return bands;
}

// The result points into the given vector and is valid only while that vector lives unchanged.
// With bands from 21 and 41, level 40 gets the first and level 20 gets null.
const CubeBand* FindCubeBand(const std::vector<CubeBand>& bands, int level) {
    const CubeBand* found = nullptr;
    for (const CubeBand& band : bands)
        if (level >= band.firstLevel) found = &band;
    return found;
}

}  // namespace Quillon::Core
