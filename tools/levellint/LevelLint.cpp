// The level lint: checks levels documents ("Map/levels") so that every level can be played to its end.
// Prints one line per fault and exits 1; prints a one-line summary and exits 0 when all is well.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levellint/LevelLintRules.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: levellint LEVELS.json...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::vector<std::string> files(argv + 1, argv + argc);
    for (const std::string& file : files)
        if (file == "--help" || file == "-h" || file.starts_with("--")) return Usage();

    size_t faultCount = 0;
    for (const std::string& file : files) {
        // Faults name the file as the content's authors know it.
        const std::string shown = std::filesystem::path(file).filename().string();
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::printf("%s: cannot read %s (the levels document is missing or unreadable)\n", shown.c_str(),
                        file.c_str());
            ++faultCount;
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        for (const LevelLintRules::Fault& fault : LevelLintRules::CheckDocument(text.str())) {
            std::printf("%s\n", LevelLintRules::Describe(fault, shown).c_str());
            ++faultCount;
        }
    }
    if (faultCount > 0) {
        std::fflush(stdout);
        std::fprintf(stderr, "levellint: %zu fault(s)\n", faultCount);
        return 1;
    }
    std::printf("levellint: %zu document(s), no faults\n", files.size());
    return 0;
}
