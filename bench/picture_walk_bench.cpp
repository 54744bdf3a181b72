// The picture walk over 100 000 small files in 100 folders two levels
// down (made once, removed at exit): how soon the first batch of 200 comes,
// how long the whole listing takes, and the bytes its path list holds.
//
//   build/bench/tarvo_bench --benchmark_filter=PictureFolder
#include "io/picture_walk.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {
constexpr int kFolders = 10, kSubfolders = 10, kFilesEach = 1000;

class PictureTree {
public:
    PictureTree() : root_((std::filesystem::temp_directory_path() / "tarvo-bench-pictures").generic_string()) {
        std::filesystem::remove_all(root_);
        for (int f = 0; f < kFolders; ++f) {
            std::string folder = root_ + "/folder" + std::to_string(f);
            for (int s = 0; s < kSubfolders; ++s) {
                std::string sub = folder + "/sub" + std::to_string(s);
                std::filesystem::create_directories(sub);
                for (int i = 0; i < kFilesEach; ++i) std::ofstream(sub + "/IMG_" + std::to_string(i) + ".jpg") << 'x';
            }
        }
    }
    ~PictureTree() { std::filesystem::remove_all(root_); }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

const std::string& pictureTree() {
    static PictureTree tree;
    return tree.root();
}

// A string's own block of characters, when it is too long to sit inside it.
std::size_t heapBytes(const std::string& text) {
    const char* inside = reinterpret_cast<const char*>(&text);
    return text.data() >= inside && text.data() < inside + sizeof text ? 0 : text.capacity() + 1;
}

void BM_PictureWalkFirstBatch(benchmark::State& state) {
    const std::string& root = pictureTree();
    for (auto _ : state) {
        io::PictureWalk walk(root);
        std::vector<std::string> paths;
        while (paths.size() < 200 && walk.next(paths, 200 - paths.size())) {}
        if (paths.size() != 200) state.SkipWithError("too few pictures");
        benchmark::DoNotOptimize(paths.data());
    }
}
BENCHMARK(BM_PictureWalkFirstBatch)->Unit(benchmark::kMicrosecond);

void BM_PictureWalkWhole(benchmark::State& state) {
    const std::string& root = pictureTree();
    std::size_t bytes = 0, count = 0;
    for (auto _ : state) {
        io::PictureWalk walk(root);
        std::vector<std::string> paths;
        while (walk.next(paths, 200)) {}
        count = paths.size();
        bytes = paths.capacity() * sizeof(std::string);
        for (const std::string& path : paths) bytes += heapBytes(path);
    }
    if (count != kFolders * kSubfolders * kFilesEach) state.SkipWithError("pictures missing");
    state.counters["paths"] = static_cast<double>(count);
    state.counters["path_bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kDefaults,
                                                      benchmark::Counter::kIs1024);
}
BENCHMARK(BM_PictureWalkWhole)->Unit(benchmark::kMillisecond);
}  // namespace
