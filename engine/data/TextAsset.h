#pragma once

#include <string>

namespace engine {

// A text file from the resources folder (.txt, .json, .csv, .md), loaded whole.
class TextAsset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : text(std::move(text)) {}

    const std::string& Text() const { return text; }

private:
    std::string text;
};

}  // namespace engine
