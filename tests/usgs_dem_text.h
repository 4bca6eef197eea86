#pragma once

// Writes small USGS DEM files the way producers lay them out: a header record
// with its fields at fixed offsets, then one profile per column in 1024-byte
// records, numbers in fixed-width fields with D exponents.

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn::testing {

enum class RecordALayout {
    Old864,          // 864 bytes, directly followed by the first profile
    Standard1024,    // 1024 bytes, with datum codes after byte 864
    EndsAtLineFeed,  // the header's text without its trailing blanks, then a line feed
};

struct DemProfile {
    double firstY = 0.0;  // y of the profile's southernmost point
    std::vector<int> heights;
    double datum = 0.0;  // local datum elevation
    int row = 1;
    std::optional<int> column = std::nullopt;  // by default the profile's place in the file, from 1
};

struct DemFile {
    std::string name = "TEST QUADRANGLE";
    int groundUnits = 2;
    int elevationUnits = 2;
    // x and y of the south-west, north-west, north-east and south-east corners.
    std::array<double, 8> corners{0, 0, 0, 90, 60, 90, 60, 0};
    double xResolution = 30.0;
    double yResolution = 30.0;
    double zResolution = 1.0;
    int profileRows = 1;     // m
    int profileColumns = 0;  // n; 0 writes the number of profiles
    std::vector<DemProfile> profiles;
    RecordALayout layout = RecordALayout::Standard1024;
    std::string recordEnd;        // after every record of profiles: "", "\n" or "\r\n"
    bool trimmedRecords = false;  // records lose their trailing blanks before recordEnd
};

// A number as the format writes it in a field of the given width.
inline std::string Field(const char* format, double value, std::size_t width) {
    std::array<char, 64> text{};
    const int length = std::snprintf(text.data(), text.size(), format, value);
    std::string field(text.data(), static_cast<std::size_t>(length));
    if (field.size() > width) throw std::logic_error("field wider than its width: " + field);
    return std::string(width - field.size(), ' ') + field;
}

inline std::string DoubleField(double value) {
    std::string field = Field("%.15E", value, 24);
    std::replace(field.begin(), field.end(), 'E', 'D');
    return field;
}

inline std::string ResolutionField(double value) {
    return Field(value < 0 ? "%.5E" : "%.6E", value, 12);
}

inline std::string IntegerField(int value) {
    return Field("%.0f", value, 6);
}

inline std::string RecordA(const DemFile& file) {
    std::string record(1024, ' ');
    const auto put = [&record](std::size_t offset, const std::string& text) {
        record.replace(offset, text.size(), text);
    };
    put(0, file.name.substr(0, 144));
    // Level 1, a regular pattern, geographic or UTM coordinates, zone 0, no projection parameters.
    put(144,
        IntegerField(1) + IntegerField(1) + IntegerField(file.groundUnits == 3 ? 0 : 1) + IntegerField(0));
    std::string parameters;
    for (int i = 0; i < 15; ++i) parameters += DoubleField(0.0);
    put(168, parameters);
    put(528, IntegerField(file.groundUnits) + IntegerField(file.elevationUnits) + IntegerField(4));
    std::string corners;
    for (const double coordinate : file.corners) corners += DoubleField(coordinate);
    put(546, corners);
    put(738, DoubleField(0.0) + DoubleField(0.0) + DoubleField(0.0) + IntegerField(0));
    put(816, ResolutionField(file.xResolution) + ResolutionField(file.yResolution) +
                 ResolutionField(file.zResolution));
    const int columns =
        file.profileColumns != 0 ? file.profileColumns : static_cast<int>(file.profiles.size());
    put(852, IntegerField(file.profileRows) + IntegerField(columns));
    switch (file.layout) {
        case RecordALayout::Old864:
            return record.substr(0, 864);
        case RecordALayout::Standard1024:
            put(864, IntegerField(1) + IntegerField(4));
            return record;
        case RecordALayout::EndsAtLineFeed:
            put(864, IntegerField(1) + IntegerField(4));
            return record.substr(0, record.find_last_not_of(' ') + 1) + "\n";
    }
    return record;
}

// Profiles fill 1024-byte records; a number never straddles two records.
class ProfileRecords {
public:
    explicit ProfileRecords(const DemFile& file) : file_(file) {}

    void Add(const std::string& element) {
        if (record_.size() + element.size() > 1024) End();
        record_ += element;
    }
    void End() {
        if (record_.empty()) return;
        if (!file_.trimmedRecords) record_.resize(1024, ' ');
        text_ += record_ + file_.recordEnd;
        record_.clear();
    }
    const std::string& Text() const { return text_; }

private:
    const DemFile& file_;
    std::string record_;
    std::string text_;
};

inline std::string DemText(const DemFile& file) {
    ProfileRecords records(file);
    int place = 1;
    for (const DemProfile& profile : file.profiles) {
        const int column = profile.column.value_or(place);
        records.Add(IntegerField(profile.row) + IntegerField(column) +
                    IntegerField(static_cast<int>(profile.heights.size())) + IntegerField(1));
        const double firstX = file.corners[0] + (place - 1) * file.xResolution;
        records.Add(DoubleField(firstX) + DoubleField(profile.firstY) + DoubleField(profile.datum));
        const auto [lowest, highest] = std::minmax_element(profile.heights.begin(), profile.heights.end());
        records.Add(DoubleField(profile.heights.empty() ? 0.0 : *lowest) +
                    DoubleField(profile.heights.empty() ? 0.0 : *highest));
        for (const int height : profile.heights) records.Add(IntegerField(height));
        records.End();
        ++place;
    }
    return RecordA(file) + records.Text();
}

}  // namespace vorn::testing
