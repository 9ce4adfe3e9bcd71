// Records the glyphs the text functions draw into a RecordingEngine, as the
// calls "GlyphRun.Begin", "Glyph" (x, y, w, h, u, v, du, dv) and
// "GlyphRun.End", for as long as it lives.
#pragma once

#include <string>
#include <vector>

#include "RecordingEngine.h"
#include "engine/text/TextDraw.h"

class RecordingSprites : public GlyphSink {
 public:
  explicit RecordingSprites(RecordingEngine& engine);
  ~RecordingSprites() override;
  RecordingSprites(const RecordingSprites&) = delete;
  RecordingSprites& operator=(const RecordingSprites&) = delete;

  void BeginRun() override;
  void AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv) override;
  void EndRun() override;

 private:
  RecordingEngine& m_engine;
};

// One drawn string: its glyphs' left edges and tops, between a run's begin and end.
struct RecordedRun {
  std::vector<float> x;
  std::vector<float> y;
  std::vector<float> w;
};
// The glyph runs in the engine's record, in order.
std::vector<RecordedRun> GlyphRuns(const RecordingEngine& engine);
