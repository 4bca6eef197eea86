/*
 * Puts a mesh into text through a small buffering writer. WriteMeshText checks the block sizes
 * first, then chains words and numbers onto one LineWriter, which gathers them in memory and
 * passes them to the stream in large pieces. What is left goes out when the writer is destroyed as
 * the function returns, so true speaks of the mesh's blocks, not of the stream.
 */
#include "render/mesh_text.h"

#include <cstdio>
#include <string>

namespace vorn {

namespace {

class LineWriter {
public:
    explicit LineWriter(std::ostream& out) : out_(out) {}
    ~LineWriter() { Flush(); }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    LineWriter& Word(const char* word) {
        text_ += word;
        return *this;
    }
    LineWriter& Real(float value) { return Format(" %.9g", static_cast<double>(value)); }
    LineWriter& Whole(long long value) { return Format(" %lld", value); }
    // The size is looked at only here, so a piece may run past kChunk by part of a line but is not
    // cut inside one.
    void End() {
        text_ += '\n';
        if (text_.size() >= kChunk) Flush();
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    template <class Value>
    LineWriter& Format(const char* format, Value value) {
        // snprintf returns the full length even when it cuts the text, and append relies on it, so
        // the buffer must hold the longest value: " -9223372036854775808" takes 21 characters and
        // the closing null.
        char buffer[40];
        const int length = std::snprintf(buffer, sizeof buffer, format, value);
        if (length > 0) text_.append(buffer, static_cast<std::size_t>(length));
        return *this;
    }
    void Flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

    std::ostream& out_;
    std::string text_;
};

void WriteProjected(LineWriter& line, const char* tag, const platform::Block<ProjectedVertex>& block,
                    std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const ProjectedVertex& p = block[i];
        line.Word(tag).Whole(p.xRight).Whole(p.xLeft).Whole(p.y).Whole(p.colour).End();
    }
}

}  // namespace

bool WriteMeshText(std::ostream& out, const SceneMesh& mesh) {
    const MeshRun& run = mesh.run;
    // A negative side becomes 0 before the unsigned cast could make it huge, and 0 is refused
    // below.
    const std::size_t n = run.samplesPerSide > 0 ? static_cast<std::size_t>(run.samplesPerSide) : 0;
    const std::size_t vertices = n * n;
    const auto triangles = static_cast<std::size_t>(mesh.TriangleCount());
    // Tested before the writer exists, so a refusal leaves the stream untouched. Larger blocks
    // pass, and only the counted entries are written.
    if (n == 0 || mesh.vertices.size() < vertices || mesh.triangles.size() < triangles ||
        mesh.projected.size() < vertices || mesh.projectedCentre.size() < vertices) {
        return false;
    }

    LineWriter line(out);
    line.Word("mesh").Whole(run.samplesPerSide).Whole(run.sampleStep);
    line.Real(run.sceneScale).Real(run.depthOffset).Real(run.screenLift).Real(run.heightScale);
    line.Whole(run.lowest).Whole(run.highest).End();
    for (std::size_t i = 0; i < vertices; ++i) {
        const MeshVertex& v = mesh.vertices[i];
        line.Word("v").Real(v.x).Real(v.y).Real(v.z).Real(v.seaColour).End();
    }
    for (std::size_t i = 0; i < triangles; ++i) {
        const MeshTriangle& t = mesh.triangles[i];
        line.Word("t").Whole(t.vertex[0]).Whole(t.vertex[1]).Whole(t.vertex[2]);
        line.Whole(t.colour).Whole(t.number).Whole(t.band).Whole(t.sea).End();
    }
    WriteProjected(line, "p", mesh.projected, vertices);
    WriteProjected(line, "c", mesh.projectedCentre, vertices);
    return true;
}

}  // namespace vorn
