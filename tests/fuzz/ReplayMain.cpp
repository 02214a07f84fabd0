// Replays inputs through a fuzz target without libFuzzer: every file named, and every
// file of every folder named, once each, in name order. The suite runs each target
// over its corpus and its regression inputs this way. With --share=K/N first it replays
// the K-th of every N of them: a large corpus is replayed as N tests of its own.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    namespace fs = std::filesystem;
    int share = 1, shares = 1;
    int first = 1;
    if (argc > 1 && std::strncmp(argv[1], "--share=", 8) == 0) {
        if (std::sscanf(argv[1] + 8, "%d/%d", &share, &shares) != 2 || shares < 1 || share < 1 || share > shares) {
            std::fprintf(stderr, "--share=K/N: the K-th of every N inputs, 1 <= K <= N\n");
            return 2;
        }
        first = 2;
    }
    std::vector<fs::path> files;
    for (int i = first; i < argc; ++i) {
        // Absolute: a target may change the current folder.
        fs::path p = fs::absolute(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto& entry : fs::recursive_directory_iterator(p))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (fs::is_regular_file(p)) {
            files.push_back(p);
        }
        // A target without regression inputs yet has no folder for them.
    }
    std::sort(files.begin(), files.end());
    std::size_t replayed = 0;
    for (std::size_t n = 0; n < files.size(); ++n) {
        if (int(n % std::size_t(shares)) != share - 1) continue;
        ++replayed;
        std::ifstream in(files[n], std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed\n", replayed);
    return replayed == 0 ? 1 : 0;
}
