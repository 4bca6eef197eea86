#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

struct GridPoint {
    int x = 0;
    int y = 0;
};

// How a raw binary matrix is laid out, when the input is one.
struct MatrixLayout {
    int columns = 0;
    int rows = 0;
    std::string type = "i16";  // i16 u16 i32 u32 f32
    std::string byteOrder = "little";
    std::optional<std::string> spacing;
    std::optional<std::string> missing;
};

// What vorn-render is asked for: the choices a person makes in the window, by name.
struct RenderOptions {
    std::string input;
    std::string output;
    bool map = false;
    std::optional<GridPoint> centre;
    std::optional<int> azimuth;
    int area = 1;
    std::optional<std::string> projection;  // foreground | background
    std::optional<int> tilt;
    std::optional<int> vmag;
    std::optional<int> vshift;
    std::optional<int> lightAzimuth;
    std::optional<int> lightElevation;
    std::optional<std::string> scale;        // height | illum | rb | br
    std::optional<std::string> view;         // centre | left | right | anaglyph
    std::optional<int> seaLevel;
    std::optional<std::string> terrainView;  // mountain | island
    std::optional<std::string> size;         // WxH
    std::optional<GridPoint> flybyTo;
    std::optional<int> frames;
    std::optional<int> altitude;
    std::optional<int> rate;
    std::optional<int> threads;
    std::optional<MatrixLayout> matrix;
    bool quiet = false;
};

// What the command line asked for: a render, or a text to print and the exit status.
struct ImmediateAnswer {
    std::string text;
    bool toStandardError = false;
    int status = 0;
};

// Reads vorn-render's arguments (without the program name).
std::variant<RenderOptions, ImmediateAnswer> ParseRenderOptions(const std::vector<std::string>& arguments);

// The usage text of --help.
const char* RenderUsage();

}  // namespace vorn
