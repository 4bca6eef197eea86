/*
 * Turns the command line into RenderOptions, or into an ImmediateAnswer holding help, version or
 * error text. ParseRenderOptions walks the arguments from left to right; an option with a value is
 * looked up in the ValueOptions table, whose take function checks the value by itself and stores
 * it. Contradiction runs once the walk is over, because options may come in any order and rules
 * between them need the full set. Nothing here opens a file, so limits that depend on the terrain
 * are not checked.
 */
#include "tools/render_options.h"

#include <charconv>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "tools/version.h"

namespace vorn {

namespace {

// Written by hand, apart from the ValueOptions table, so an option added or changed there has to
// be changed here too.
constexpr const char* kUsage = R"(Usage: vorn-render INPUT -o OUTPUT [OPTION]...

Renders a terrain file without a display, as the Vorn window would draw it with
the same choices, and writes the picture or the flyby to OUTPUT. INPUT is any
file File - Open reads. The extension of OUTPUT chooses what is written: .png or
.bmp a picture, .fly a flyby file, .gif, .mp4 or .webm an animated flyby.

What to draw:
  --map                       the whole overhead map (.png) instead of a scene
  --centre X,Y                the scene's centre, a grid point (default: the middle)
  --azimuth DEGREES           the scene rectangle's turn, whole degrees
  --area 1|4                  the 1X or 4X scene area
  --flyby-to X,Y              a flyby from the centre to this grid point
  --frames N                  the number of flyby frames
  --altitude METRES           the flyby camera's height
  --rate 10|24|30|60          frames a second of a video

Projection (as in the Projection Parameters dialog):
  --projection foreground|background
  --tilt DEGREES  --vmag PERCENT  --vshift LINES  --light AZIMUTH,ELEVATION
  --scale height|illum|rb|br  --view centre|left|right|anaglyph
  --terrain-view mountain|island  --sea-level HEIGHT
  --size WxH                  a scene: 480x360, 640x480, 800x600, or for .png any size
                              up to 8192x8192; a video: 1280x720 or 1920x1080

A raw binary matrix (the Matrix Data Format dialog):
  --matrix COLUMNSxROWS  --type i16|u16|i32|u32|f32  --byte-order little|big
  --spacing METRES  --missing VALUE

  --threads N                 worker threads (default: every core)
  -q, --quiet                 no progress on standard error
  -h, --help                  print this help and exit
      --version               print the version and exit

Errors are told on standard error with the program's own message, and the exit
status is then not zero; nothing is written.

Examples:
  vorn-render alps.tif -o alps.png --centre 1800,1200 --azimuth 30 --projection background
  vorn-render heights.raw --matrix 200x150 --spacing 30 -o map.png --map
  vorn-render N46E007.hgt -o flight.gif --centre 600,900 --flyby-to 700,500 --frames 40
)";

ImmediateAnswer Refuse(const std::string& text) {
    return {"vorn-render: " + text + "\nTry 'vorn-render --help' for more information.\n", true, 2};
}

// The whole text must be a number that fits an int. from_chars stops at the first foreign
// character, so comparing its end with the text's end refuses "12px" and "30.5". A minus sign is
// accepted; a plus sign or leading space is not.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "A,B" or "AxB" as two whole numbers.
std::optional<std::pair<int, int>> NumberPair(std::string_view text, char separator) {
    // Splits at the first separator, so "1,2,3" leaves "2,3" as the second half, which WholeNumber
    // refuses. Negative numbers pass, and callers that cannot use them check for themselves.
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    const auto first = WholeNumber(text.substr(0, at));
    const auto second = WholeNumber(text.substr(at + 1));
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

bool OneOf(const std::string& value, std::initializer_list<const char*> choices) {
    for (const char* choice : choices) {
        if (value == choice) return true;
    }
    return false;
}

// One option that takes a value: its name, what the value must be, and where it goes.
struct ValueOption {
    const char* name;
    const char* expects;
    // False makes ParseRenderOptions refuse the value. Some of these functions store before they
    // check, which works because the partly filled options are dropped on refusal.
    std::function<bool(RenderOptions&, const std::string&)> take;
};

// Makes the take function for a field that accepts any int, negative ones included. An option
// given twice keeps its last value.
std::function<bool(RenderOptions&, const std::string&)> Number(std::optional<int> RenderOptions::*field) {
    return [field](RenderOptions& options, const std::string& text) {
        options.*field = WholeNumber(text);
        return (options.*field).has_value();
    };
}

std::function<bool(RenderOptions&, const std::string&)> Choice(std::optional<std::string> RenderOptions::*field,
                                                               std::initializer_list<const char*> choices) {
    // The choices are copied into a vector because the array behind an initializer_list ends with
    // the expression that made it, while this function lives on in the table. The pointers
    // themselves stay valid, as they point to string literals.
    return [field, choices = std::vector<const char*>(choices)](RenderOptions& options, const std::string& text) {
        for (const char* choice : choices) {
            if (text == choice) {
                options.*field = text;
                return true;
            }
        }
        return false;
    };
}

std::function<bool(RenderOptions&, const std::string&)> Point(std::optional<GridPoint> RenderOptions::*field) {
    return [field](RenderOptions& options, const std::string& text) {
        const auto pair = NumberPair(text, ',');
        // Grid points count from 0, so "0,0" is accepted and "-1,0" refused. The upper limit is
        // unknown until a terrain is loaded.
        if (!pair || pair->first < 0 || pair->second < 0) return false;
        options.*field = GridPoint{pair->first, pair->second};
        return true;
    };
}

MatrixLayout& Matrix(RenderOptions& options) {
    // Whichever matrix option comes first creates the layout, so --type may stand before --matrix.
    // If --matrix never comes, Contradiction finds columns still 0.
    if (!options.matrix) options.matrix = MatrixLayout{};
    return *options.matrix;
}

const std::vector<ValueOption>& ValueOptions() {
    // Built on the first call and kept until the program ends, so the pointers FindValueOption
    // hands out stay valid.
    static const std::vector<ValueOption> options{
        {"-o", "a file name", [](RenderOptions& o, const std::string& v) { o.output = v; return !v.empty(); }},
        {"--output", "a file name", [](RenderOptions& o, const std::string& v) { o.output = v; return !v.empty(); }},
        {"--centre", "X,Y", Point(&RenderOptions::centre)},
        {"--azimuth", "whole degrees", Number(&RenderOptions::azimuth)},
        {"--area", "1 or 4",
         [](RenderOptions& o, const std::string& v) {
             o.area = v == "4" ? 4 : 1;
             return v == "1" || v == "4";
         }},
        {"--projection", "foreground or background",
         Choice(&RenderOptions::projection, {"foreground", "background"})},
        {"--tilt", "whole degrees", Number(&RenderOptions::tilt)},
        {"--vmag", "a percentage", Number(&RenderOptions::vmag)},
        {"--vshift", "a number of lines", Number(&RenderOptions::vshift)},
        {"--light", "AZIMUTH,ELEVATION",
         [](RenderOptions& o, const std::string& v) {
             // One value fills two fields: "315,45" gives azimuth 315 and elevation 45.
             const auto pair = NumberPair(v, ',');
             if (!pair) return false;
             o.lightAzimuth = pair->first;
             o.lightElevation = pair->second;
             return true;
         }},
        {"--scale", "height, illum, rb or br", Choice(&RenderOptions::scale, {"height", "illum", "rb", "br"})},
        {"--view", "centre, left, right or anaglyph",
         Choice(&RenderOptions::view, {"centre", "left", "right", "anaglyph"})},
        {"--sea-level", "a whole number", Number(&RenderOptions::seaLevel)},
        {"--terrain-view", "mountain or island", Choice(&RenderOptions::terrainView, {"mountain", "island"})},
        {"--size", "WIDTHxHEIGHT",
         [](RenderOptions& o, const std::string& v) {
             const auto pair = NumberPair(v, 'x');
             // Kept as text because Contradiction compares it with lists of allowed sizes. Only
             // the overall limits of 1 to 8192 on each side are checked here.
             o.size = v;
             return pair && pair->first >= 1 && pair->second >= 1 && pair->first <= 8192 && pair->second <= 8192;
         }},
        {"--flyby-to", "X,Y", Point(&RenderOptions::flybyTo)},
        {"--frames", "a number of frames", Number(&RenderOptions::frames)},
        {"--altitude", "metres", Number(&RenderOptions::altitude)},
        {"--rate", "10, 24, 30 or 60",
         [](RenderOptions& o, const std::string& v) {
             o.rate = WholeNumber(v);
             // The text is compared, not the number, so "024" is refused although it reads as 24.
             return OneOf(v, {"10", "24", "30", "60"});
         }},
        {"--threads", "a number of threads",
         [](RenderOptions& o, const std::string& v) {
             o.threads = WholeNumber(v);
             return o.threads && *o.threads > 0;
         }},
        {"--matrix", "COLUMNSxROWS",
         [](RenderOptions& o, const std::string& v) {
             const auto pair = NumberPair(v, 'x');
             // Columns of 0 must not get through, as Contradiction reads 0 as a missing --matrix.
             if (!pair || pair->first <= 0 || pair->second <= 0) return false;
             Matrix(o).columns = pair->first;
             Matrix(o).rows = pair->second;
             return true;
         }},
        {"--type", "i16, u16, i32, u32 or f32",
         [](RenderOptions& o, const std::string& v) {
             Matrix(o).type = v;
             return OneOf(v, {"i16", "u16", "i32", "u32", "f32"});
         }},
        {"--byte-order", "little or big",
         [](RenderOptions& o, const std::string& v) {
             Matrix(o).byteOrder = v;
             return OneOf(v, {"little", "big"});
         }},
        {"--spacing", "a distance",
         [](RenderOptions& o, const std::string& v) {
             Matrix(o).spacing = v;
             return !v.empty();
         }},
        {"--missing", "a height",
         [](RenderOptions& o, const std::string& v) {
             Matrix(o).missing = v;
             return !v.empty();
         }},
    };
    return options;
}

// Names must match in full, so "--size=640x480" is not found here and ends as an unknown option.
// Null means the argument is no option that takes a value.
const ValueOption* FindValueOption(std::string_view name) {
    for (const ValueOption& option : ValueOptions()) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// Choices that cannot go together, told before anything is read.
std::optional<std::string> Contradiction(const RenderOptions& options) {
    // The first rule broken is the one told. Later rules rely on earlier ones: after the checks on
    // the extension and --flyby-to, a picture has no flyby target and an animation has one.
    if (options.input.empty()) return "no input file";
    if (options.output.empty()) return "no output file (-o OUTPUT)";
    if (options.matrix && options.matrix->columns == 0) return "a raw matrix needs --matrix COLUMNSxROWS";
    const std::string& output = options.output;
    const auto endsWith = [&output](const char* extension) {
        const std::string_view ending(extension);
        // Without this test the subtraction below would wrap around for a name shorter than the
        // extension, and substr would throw.
        if (output.size() < ending.size()) return false;
        std::string tail = output.substr(output.size() - ending.size());
        // Lowers ASCII letters in a copy, so "MAP.PNG" counts as .png while the output name keeps
        // its spelling.
        for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return tail == ending;
    };
    const bool picture = endsWith(".png") || endsWith(".bmp");
    const bool video = endsWith(".mp4") || endsWith(".webm");
    const bool animation = endsWith(".fly") || endsWith(".gif") || video;
    if (!picture && !animation) return "cannot tell what to write from the name " + output;
    if (animation && !options.flybyTo) return "a flyby output needs --flyby-to X,Y";
    if (picture && options.flybyTo) return "a flyby is written as .fly, .gif, .mp4 or .webm";
    if (options.map && (options.flybyTo || options.view || options.scale)) return "--map draws no scene";
    if (options.map && !endsWith(".png")) return "the whole map is written as .png";
    if (options.rate && !video) return "--rate is for a video (.mp4 or .webm)";
    if (options.size) {
        const std::string& size = *options.size;
        // The allowed sizes depend on the output: 800x600 suits a scene but no flyby, 1280x720
        // suits an .mp4 but not a .gif, and 1024x768 passes for a .png scene but not for a .bmp.
        const bool window = OneOf(size, {"480x360", "640x480", "800x600"});
        if (video && !OneOf(size, {"480x360", "640x480", "1280x720", "1920x1080"}))
            return "a video is 480x360, 640x480, 1280x720 or 1920x1080";
        if (options.flybyTo && !video && !OneOf(size, {"480x360", "640x480"}))
            return "a flyby is 480x360 or 640x480";
        if (!options.flybyTo && !window && !endsWith(".png"))
            return "a scene of that size is written as .png";
    }
    if (options.flybyTo && options.view && *options.view != "centre" && *options.view != "anaglyph")
        return "a flyby is seen from the centre or as an anaglyph";
    return std::nullopt;
}

}  // namespace

const char* RenderUsage() { return kUsage; }

std::variant<RenderOptions, ImmediateAnswer> ParseRenderOptions(const std::vector<std::string>& arguments) {
    RenderOptions options;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        // Answered as soon as it is reached, so a bad option further left is refused first and
        // anything further right is not looked at.
        if (argument == "-h" || argument == "--help") return ImmediateAnswer{kUsage};
        if (argument == "--version") return ImmediateAnswer{VersionLine("vorn-render") + "\n"};
        if (argument == "--map") {
            options.map = true;
        } else if (argument == "-q" || argument == "--quiet") {
            options.quiet = true;
        } else if (const ValueOption* option = FindValueOption(argument)) {
            if (at + 1 >= arguments.size()) return Refuse(argument + " needs " + option->expects);
            // The next argument is taken as the value even if it starts with a dash, which lets
            // "--vshift -20" work. The increment also makes arguments[at] in the message below
            // name the refused value.
            if (!option->take(options, arguments[++at]))
                return Refuse(argument + " takes " + option->expects + ", not '" + arguments[at] + "'");
        } else if (argument.size() > 1 && argument[0] == '-') {
            return Refuse("unknown option " + argument);
        } else if (options.input.empty()) {
            // A lone "-" arrives here as well, since the test for unknown options wants more than
            // one character.
            options.input = argument;
        } else {
            return Refuse("one input file only: " + argument);
        }
    }
    if (const auto contradiction = Contradiction(options)) return Refuse(*contradiction);
    return options;
}

}  // namespace vorn
