/*
 * Installs itself as the glyph sink and writes runs and glyphs into the engine's record; GlyphRuns
 * later reads that record back and groups the glyphs by run.
 */
#include "RecordingSprites.h"

RecordingSprites::RecordingSprites(RecordingEngine& engine) : m_engine(engine) { SetGlyphSink(this); }
RecordingSprites::~RecordingSprites() { SetGlyphSink(nullptr); }

void RecordingSprites::BeginRun() { m_engine.Record("GlyphRun.Begin", {}); }
void RecordingSprites::AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv) {
  m_engine.Record("Glyph", {x, y, w, h, u, v, du, dv});
}
void RecordingSprites::EndRun() { m_engine.Record("GlyphRun.End", {}); }

std::vector<RecordedRun> GlyphRuns(const RecordingEngine& engine) {
  std::vector<RecordedRun> runs;
  bool open = false;
  for (const EngineCall& c : engine.calls) {
    if (c.op == "GlyphRun.Begin") {
      runs.emplace_back();
      open = true;
    } else if (c.op == "GlyphRun.End") {
      open = false;
    } else if (c.op == "Glyph" && open) {
      // `open` is true only after a Begin has added a run, so back() is valid; glyphs outside a
      // run are skipped.
      runs.back().x.push_back(c.args[0]);
      runs.back().y.push_back(c.args[1]);
      runs.back().w.push_back(c.args[2]);
    }
  }
  return runs;
}
