// A fresh folder per test for bake sources and outputs, and small readers for what bake writes.
#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bake/Image.h"

namespace bake::testing {

class BakeTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        root = std::filesystem::path(LE_BAKE_TEST_OUTPUT_DIR) / name;
        std::filesystem::remove_all(root);
        content = root / "content";
        out = root / "out";
        std::filesystem::create_directories(content);
    }

    // Writes `text` to a file under content/, creating folders.
    std::filesystem::path WriteSource(const std::string& relative, const std::string& text) {
        const auto file = content / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::filesystem::path root, content, out;
};

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Reads a PNG as straight RGBA; an empty image when it cannot.
Image ReadPng(const std::filesystem::path& file);

// Reads a WAV's samples; `rate`, `channels` and `format` report its header.
std::vector<float> ReadWav(const std::filesystem::path& file, int* rate = nullptr,
                           int* channels = nullptr, int* format = nullptr);

// A small drawing source: one circle.
inline std::string CircleDrawing(int radius = 20, int frames = 1) {
    return R"({"canvas": [64, 64], "frames": )" + std::to_string(frames) +
           R"(, "shapes": [{"type": "circle", "center": [32, 32], "radius": )" +
           std::to_string(radius) + "}]}";
}

// A small sound source: a short blip.
inline std::string BlipSound(int frequency = 440) {
    return R"({"duration": 0.05, "layers": [{"wave": "sine", "frequency": )" +
           std::to_string(frequency) +
           R"(, "volume": 0.5, "envelope": {"attack": 0.002, "decay": 0.02, "sustain": 0.2, "release": 0.01}}]})";
}

}  // namespace bake::testing
