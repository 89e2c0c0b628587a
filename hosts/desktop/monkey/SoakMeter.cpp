/*
 * Measures the process's memory and fits growth rates to the measurements. sampleMemory takes one
 * reading of resident memory, heap and texture cache; the caller collects these in event order and
 * passes the list to growthAfter, which fits a separate line to each figure. Only readings from a
 * given event on take part, and the menu heap has a stricter condition of its own.
 */
#include "monkey/SoakMeter.h"

#include <malloc.h>
#include <unistd.h>
#include <cstdio>
#include <utility>

#include "engine/render/TextureCache.h"

// Present only in sanitizer builds; a weak reference stays null elsewhere.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace host {

std::size_t heapInUse() {
    if (__sanitizer_get_current_allocated_bytes != nullptr) {
        return __sanitizer_get_current_allocated_bytes();
    }
    const struct mallinfo2 info = mallinfo2();
    // uordblks leaves out the blocks malloc maps directly, which large allocations become; hblkhd
    // adds them.
    return info.uordblks + info.hblkhd;
}

std::size_t residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) {
        return 0;
    }
    unsigned long size = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    const long page = sysconf(_SC_PAGESIZE);
    // statm counts in pages: 2560 resident pages of 4096 bytes give 10485760 bytes.
    return read == 2 && page > 0 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(page) : 0;
}

namespace {

// Slope of y over x by least squares.
double slope(const std::vector<double>& x, const std::vector<double>& y) {
    // Needs at least one point, as n divides the sums. For x 0, 100, 200 and y 10, 20, 30 the
    // means are 100 and 20, sxy is 2000 and sxx 20000, so the slope is 0.1. If the x values are
    // all equal, sxx is 0 and the result is 0.
    const double n = static_cast<double>(x.size());
    double sx = 0.0;
    double sy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
    }
    const double mx = sx / n;
    const double my = sy / n;
    double sxy = 0.0;
    double sxx = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    return sxx > 0.0 ? sxy / sxx : 0.0;
}

}  // namespace

MemorySample sampleMemory(long event) {
    const engine::TextureCache::Usage usage = engine::TextureCache::instance().getUsage();
    return {event, residentBytes(), heapInUse(), usage.bytes, usage.textures, 0};
}

std::optional<Growth> growthAfter(const std::vector<MemorySample>& samples, long fromEvent) {
    std::vector<double> x;
    std::vector<double> resident;
    std::vector<double> heap;
    std::vector<double> textures;
    std::vector<double> menuX;
    std::vector<double> menu;
    Growth g;
    long intervalStart = 0;
    for (const MemorySample& s : samples) {
        // The previous sample's event is where this interval began, so it must advance for skipped
        // samples too. With samples at 1000, 2000 and 3000 and fromEvent 1500, the sample at 2000
        // joins the main lines but its menu figure does not, since its interval began at 1000; the
        // one at 3000 counts in both.
        const long begun = std::exchange(intervalStart, s.event);
        if (s.event < fromEvent) {
            continue;
        }
        if (x.empty()) {
            g.fromEvent = s.event;
        }
        g.toEvent = s.event;
        x.push_back(static_cast<double>(s.event));
        resident.push_back(static_cast<double>(s.residentBytes));
        heap.push_back(static_cast<double>(s.heapBytes));
        textures.push_back(static_cast<double>(s.textureBytes));
        // A menu figure from before `fromEvent` would count the first visits' load.
        if (s.menuHeapBytes > 0 && begun >= fromEvent) {
            menuX.push_back(static_cast<double>(s.event));
            menu.push_back(static_cast<double>(s.menuHeapBytes));
        }
    }
    if (x.size() < 2) {
        return std::nullopt;
    }
    g.samples = x.size();
    g.residentPer100k = slope(x, resident) * 100000.0;
    g.texturesPer100k = slope(x, textures) * 100000.0;
    g.heapPer100k = slope(x, heap) * 100000.0;
    g.menuHeapPer100k = menu.size() >= 2 ? slope(menuX, menu) * 100000.0 : 0.0;
    return g;
}

}  // namespace host
