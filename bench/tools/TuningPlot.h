// A small chart of stars per level for the tuning report: one coloured line per player (the mean
// over the seeds, a dot on each level), a whisker from the lowest to the highest over the seeds,
// the level bands shaded behind, axes with their numbers, a legend. Text is a 5x7 pixel font of
// our own (capitals, digits and a few signs), so the tool needs nothing but stb's PNG writer.
#pragma once

#include <string>
#include <vector>

namespace tuning {

struct PlotPoint {
    int level = 0;
    double mean = 0;
    int lo = 0, hi = 0;
};

struct PlotSeries {
    std::string name;
    unsigned rgb = 0;  // 0xRRGGBB
    std::vector<PlotPoint> points;
};

// A shaded span of levels with a label over it (a band of the level table).
struct PlotBand {
    int first = 0, last = 0;
    std::string label;
};

// Levels 1..levels along x, 0 to 3 stars up, under the heading "STARS PER LEVEL" and `title`;
// false when the file cannot be written.
bool WriteStarsPlot(const std::string& file, const std::string& title, const std::vector<PlotSeries>& series,
                    const std::vector<PlotBand>& bands, int levels);

}  // namespace tuning
