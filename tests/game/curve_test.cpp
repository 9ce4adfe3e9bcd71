// The Bezier curve: sampling, the path built from it, the editing operations
// with their mirrored handles, picking, and its file body.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "game/track/Curve.h"
#include "game/editor/EditorInput.h"
#include "game/track/Path.h"

namespace {

// Braces make the pair explicit, so a control point in the tests reads as (x, z) on the ground
// plane.
CurvePoint P(float x, float z) { return CurvePoint{x, z}; }

// The framework builds a new fixture for each test, so curve starts empty and no test sees
// segments left by another. Tests that need several curves declare extra ones locally.
class CurveTest : public GameRulesTest {
 protected:
  // Three segments joined at (3, 0) and (6, 0), handles mirrored.
  void MakeThree() {
    curve.AddSegment(P(0, 0), P(1, 1), P(2, 1), P(3, 0));
    curve.AddSegment(P(3, 0), P(4, -1), P(5, -1), P(6, 0));
    curve.AddSegment(P(6, 0), P(7, 1), P(8, 1), P(9, 0));
    // Adding segments leaves m_samples alone, so tests that read samples depend on this call. The
    // helper appends, and a curve that already has segments keeps them in front.
    curve.Sample();
  }
  // join is the index of the segment after the joint, so it must run from 1 to the segment count
  // minus 1; 0 would index segment -1. Mirrored means the joint is the midpoint of the two handles
  // around it. For join 1 of MakeThree, x gives 2 + 4 = 2 * 3 and z gives 1 + -1 = 0.
  void ExpectMirrored(int join) {
    const CurveSegment& a = curve.m_segments[join - 1];
    const CurveSegment& b = curve.m_segments[join];
    EXPECT_FLOAT_EQ(a.p[3].x, b.p[0].x);
    EXPECT_FLOAT_EQ(a.p[3].z, b.p[0].z);
    EXPECT_NEAR(a.p[2].x + b.p[1].x, 2 * b.p[0].x, 1e-5);
    EXPECT_NEAR(a.p[2].z + b.p[1].z, 2 * b.p[0].z, 1e-5);
  }
  Curve curve;
};

TEST(BezierTest, BernsteinForm) {
  EXPECT_FLOAT_EQ(BezierCubic(1, 2, 3, 4, 0), 1.0f);
  EXPECT_FLOAT_EQ(BezierCubic(1, 2, 3, 4, 1), 4.0f);
  for (float t : {0.1f, 0.5f, 0.77f}) {
    const float u = 1 - t;
    // The expected value is written out independently from the four weights. At t = 0.5 they are
    // 1/8, 3/8, 3/8 and 1/8, giving (1 + 15 - 6 + 4) / 8 = 1.75.
    EXPECT_NEAR(BezierCubic(1, 5, -2, 4, t), u * u * u * 1 + 3 * u * u * t * 5 + 3 * u * t * t * -2 + t * t * t * 4,
                1e-5);
  }
}

TEST_F(CurveTest, NewCurve) {
  EXPECT_EQ(curve.m_step, 10);
  EXPECT_EQ(curve.m_showSamples, 1);
  EXPECT_EQ(curve.m_lightLines, 0);
  EXPECT_EQ(curve.m_dragging, 0);
  curve.Sample();
  // An empty curve gives no samples at all, not even the closing point that a curve with segments
  // adds.
  EXPECT_EQ(curve.m_samples.GetSize(), 0);
  curve.AppendSegment(P(1, 1));  // nothing to continue
  EXPECT_EQ(curve.m_segments.GetSize(), 0);
}

TEST_F(CurveTest, SampleCounts) {
  MakeThree();
  EXPECT_EQ(curve.m_samples.GetSize(), 31);  // 10 n + 1
  EXPECT_FLOAT_EQ(curve.m_samples[0].x, 0.0f);
  // Neighbouring segments share the sample at their joint, so index 10 is the end of segment 0 and
  // the start of segment 1.
  EXPECT_NEAR(curve.m_samples[10].x, 3.0f, 1e-5);
  EXPECT_NEAR(curve.m_samples[30].x, 9.0f, 1e-4);

  // extraSteps is added to m_step for that segment alone: 10 + 15 + 10 + 1 = 36.
  curve.m_segments[1].extraSteps = 5;
  curve.Sample();
  EXPECT_EQ(curve.m_samples.GetSize(), 36);
  curve.m_segments[1].extraSteps = -20;  // at least one step
  curve.Sample();
  // 10 - 20 would be negative, so the middle segment is held at one step: 10 + 1 + 10 + 1 = 22.
  EXPECT_EQ(curve.m_samples.GetSize(), 22);

  Curve one;
  one.AddSegment(P(0, 0), P(1, 0), P(2, 0), P(3, 0));
  one.m_segments[0].extraSteps = -20;
  one.Sample();
  // Even at the one-step minimum a segment keeps both of its ends.
  EXPECT_EQ(one.m_samples.GetSize(), 2);
}

TEST_F(CurveTest, BuildPathFromTheSamples) {
  MakeThree();
  g_levelPath.AppendPoint(50, 50);  // replaced
  curve.BuildPath(g_levelPath);
  ASSERT_EQ(g_levelPath.GetCount(), 31);
  EXPECT_EQ(g_levelPath.m_selected, 30);
  EXPECT_FLOAT_EQ(g_levelPath[5].x, curve.m_samples[5].x);
  EXPECT_FLOAT_EQ(g_levelPath[5].height, 0.08f);
  EXPECT_FLOAT_EQ(g_levelPath[29].height, 0.04f);  // the end dip
  // The ends are 9 apart in a straight line, and the waves of the curve make the path longer.
  EXPECT_GT(g_levelPath.m_length, 9.0f);
}

TEST_F(CurveTest, AppendContinuesSmoothly) {
  curve.AddSegment(P(0, 0), P(1, 1), P(2, 1), P(3, 0));
  curve.AppendSegment(P(6, 2));
  ASSERT_EQ(curve.m_segments.GetSize(), 2);
  const CurveSegment& s = curve.m_segments[1];
  EXPECT_FLOAT_EQ(s.p[0].x, 3.0f);
  // The joint (3, 0) reflects the previous handle (2, 1): 2 * 3 - 2 = 4 and 2 * 0 - 1 = -1.
  EXPECT_FLOAT_EQ(s.p[1].x, 4.0f);  // mirrored handle
  EXPECT_FLOAT_EQ(s.p[1].z, -1.0f);
  // Halfway is measured from the new handle (4, -1) to the end (6, 2), which gives (5, 0.5).
  // Measured from the joint, x would be 4.5.
  EXPECT_FLOAT_EQ(s.p[2].x, 5.0f);  // halfway to the point
  EXPECT_FLOAT_EQ(s.p[2].z, 0.5f);
  EXPECT_FLOAT_EQ(s.p[3].x, 6.0f);
  EXPECT_EQ(s.extraSteps, 0);
  EXPECT_EQ(curve.m_samples.GetSize(), 0);  // not resampled here
}

TEST_F(CurveTest, MovingAnEndPointCarriesItsHandlesAndKeepsJoinsMirrored) {
  MakeThree();
  // p3 of the middle segment.
  curve.MoveControlPoint(1, 3, 6.5f, 0.5f);
  const CurveSegment& mid = curve.m_segments[1];
  // The end moved by (0.5, 0.5), and both handles at the joint take the same shift: (5, -1)
  // becomes (5.5, -0.5) and (7, 1) becomes (7.5, 1.5). An equal shift is what keeps them mirrored.
  EXPECT_FLOAT_EQ(mid.p[2].x, 5.5f);
  EXPECT_FLOAT_EQ(mid.p[2].z, -0.5f);
  EXPECT_FLOAT_EQ(curve.m_segments[2].p[0].x, 6.5f);
  EXPECT_FLOAT_EQ(curve.m_segments[2].p[1].x, 7.5f);
  EXPECT_FLOAT_EQ(curve.m_segments[2].p[1].z, 1.5f);
  ExpectMirrored(2);
  ExpectMirrored(1);

  // p0 of the middle segment: its handle and the previous segment's come
  // along once.
  curve.MoveControlPoint(1, 0, 3.0f, 1.0f);
  EXPECT_FLOAT_EQ(curve.m_segments[1].p[1].x, 4.0f);
  EXPECT_FLOAT_EQ(curve.m_segments[1].p[1].z, 0.0f);
  EXPECT_FLOAT_EQ(curve.m_segments[0].p[3].z, 1.0f);
  EXPECT_FLOAT_EQ(curve.m_segments[0].p[2].x, 2.0f);
  // The handle was at z = 1 and the point rose by 1. A shift applied from both sides of the joint
  // would give 3.
  EXPECT_FLOAT_EQ(curve.m_segments[0].p[2].z, 2.0f);
  ExpectMirrored(1);
  ExpectMirrored(2);
}

TEST_F(CurveTest, MovingAHandleMirrorsTheOtherSide) {
  MakeThree();
  curve.MoveControlPoint(1, 1, 5.0f, -3.0f);
  // The joint stays at (3, 0) and the opposite handle is reflected through it: 2 * 3 - 5 = 1, and
  // -3 becomes 3.
  EXPECT_FLOAT_EQ(curve.m_segments[0].p[2].x, 1.0f);
  EXPECT_FLOAT_EQ(curve.m_segments[0].p[2].z, 3.0f);
  curve.MoveControlPoint(1, 2, 4.0f, 2.0f);
  EXPECT_FLOAT_EQ(curve.m_segments[2].p[1].x, 8.0f);
  EXPECT_FLOAT_EQ(curve.m_segments[2].p[1].z, -2.0f);
  // The free ends have nothing to mirror.
  curve.MoveControlPoint(0, 1, 0.0f, 5.0f);
  curve.MoveControlPoint(2, 2, 9.0f, 5.0f);
  ExpectMirrored(1);
  ExpectMirrored(2);
  // Both calls have one index out of range: segment 7 of three, then point 4 where 0 to 3 are
  // valid.
  curve.MoveControlPoint(7, 0, 1, 1);  // no such segment: nothing
  curve.MoveControlPoint(0, 4, 1, 1);
}

TEST_F(CurveTest, DeletingSegments) {
  Curve one;
  one.AddSegment(P(0, 0), P(1, 1), P(2, 1), P(3, 0));
  one.m_selSegment = 0;
  one.DeleteSelectedSegment();
  EXPECT_EQ(one.m_segments.GetSize(), 1);  // the only one stays

  curve.AddSegment(P(0, 0), P(1, 1), P(2, 1), P(3, 0));
  curve.AddSegment(P(3, 0), P(4, -1), P(5, -1), P(6, 0));
  curve.m_selSegment = 0;
  curve.DeleteSelectedSegment();
  ASSERT_EQ(curve.m_segments.GetSize(), 1);
  EXPECT_FLOAT_EQ(curve.m_segments[0].p[0].x, 3.0f);  // no previous segment to join
  // Nothing sampled this curve before, so the 11 points show that deleting resamples by itself.
  EXPECT_EQ(curve.m_samples.GetSize(), 11);

  MakeThree();  // now four segments
  curve.m_selSegment = 3;
  curve.DeleteSelectedSegment();
  // The last segment was selected and removed, so the selection steps back to the new last one and
  // stays a valid index.
  EXPECT_EQ(curve.m_selSegment, 2);
  curve.m_selSegment = 1;
  curve.DeleteSelectedSegment();
  ASSERT_EQ(curve.m_segments.GetSize(), 2);
  // Removing the middle segment leaves one ending at x = 6 before one starting at x = 3. They meet
  // here because deletion closes the gap, and the handles around the new joint are mirrored too.
  EXPECT_FLOAT_EQ(curve.m_segments[1].p[0].x, curve.m_segments[0].p[3].x);
  ExpectMirrored(1);
}

TEST_F(CurveTest, TransformsMoveEveryControlPoint) {
  curve.AddSegment(P(1, 0), P(1, 0), P(1, 0), P(1, 0));
  curve.Rotate(90.0f);
  // The angle is in degrees, and a positive turn carries +x towards +z, so (1, 0) ends near (0,
  // 1).
  EXPECT_NEAR(curve.m_segments[0].p[2].x, std::cos(90.0f * 0.01745329f), 1e-6);
  EXPECT_NEAR(curve.m_segments[0].p[2].z, std::sin(90.0f * 0.01745329f), 1e-6);
  EXPECT_EQ(curve.m_samples.GetSize(), 11);
  curve.Translate(2.0f, -1.0f);
  EXPECT_NEAR(curve.m_segments[0].p[0].x, 2.0f, 1e-5);
  EXPECT_NEAR(curve.m_segments[0].p[0].z, 0.0f, 1e-5);
  curve.MirrorX();
  EXPECT_NEAR(curve.m_segments[0].p[3].x, -2.0f, 1e-5);
  curve.MirrorZ();
  EXPECT_NEAR(curve.m_samples[0].z, 0.0f, 1e-5);
  // The samples stood at x = 2 after the translation, so -2 shows they were rebuilt since then.
  EXPECT_NEAR(curve.m_samples[0].x, -2.0f, 1e-5);
}

TEST_F(CurveTest, PickingSkipsJoinsAndDraggingResamples) {
  MakeThree();
  // (3, 0) is both p3 of segment 0 and p0 of segment 1: it picks as the latter.
  curve.OnMouse(kMouseLButtonDown, 3.02f, 0.0f);
  EXPECT_EQ(curve.m_selSegment, 1);
  EXPECT_EQ(curve.m_selPoint, 0);
  EXPECT_EQ(curve.m_dragging, 1);
  curve.OnMouse(kMouseMove, 3.0f, 0.5f);
  EXPECT_FLOAT_EQ(curve.m_segments[0].p[3].z, 0.5f);
  // Sample 10 lies on the dragged joint, so it shows that the samples follow while the button is
  // still down.
  EXPECT_NEAR(curve.m_samples[10].z, 0.5f, 1e-5);
  curve.OnMouse(kMouseLButtonUp, 0, 0);
  EXPECT_EQ(curve.m_dragging, 0);
  curve.OnMouse(kMouseMove, 3.0f, 4.0f);
  // The move to z = 4 came after the release, so the joint keeps its last dragged position.
  EXPECT_FLOAT_EQ(curve.m_segments[0].p[3].z, 0.5f);

  curve.OnMouse(kMouseLButtonDown, 9.0f, 0.06f);  // the last end point, at exactly 0.06
  EXPECT_EQ(curve.m_selSegment, 2);
  // No segment follows this end, so it is picked as p3, unlike an inner joint.
  EXPECT_EQ(curve.m_selPoint, 3);
  curve.OnMouse(kMouseLButtonUp, 0, 0);
  curve.OnMouse(kMouseLButtonDown, 20.0f, 20.0f);
  EXPECT_EQ(curve.m_dragging, 0);
}

std::string Body(const Curve& c) {
  char* data = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&data, &size);
  EXPECT_TRUE(c.Write(f));
  // The stream must be closed before data and size are read, because open_memstream sets them only
  // on a flush or close. The buffer then belongs to the caller, hence the free below.
  std::fclose(f);
  // The length is passed because the binary body contains zero bytes that would end a C string
  // early.
  std::string bytes(data, size);
  std::free(data);
  return bytes;
}

// bytes is taken by value because fmemopen needs a writable buffer, and a copy keeps the caller's
// string out of it.
bool ReadBody(Curve& c, std::string bytes) {
  FILE* f = fmemopen(bytes.empty() ? nullptr : &bytes[0], bytes.size(), "rb");
  // fmemopen may refuse a zero-length buffer. An empty temporary file then stands in, so the empty
  // body still reaches Read as an immediate end of file.
  if (!f) return c.Read(tmpfile());
  const bool ok = c.Read(f);
  std::fclose(f);
  return ok;
}

TEST_F(CurveTest, FileBodyLayoutAndRoundTrip) {
  MakeThree();
  curve.m_step = 12;
  curve.m_segments[1].extraSteps = -3;
  const std::string bytes = Body(curve);
  // The header is the step and the segment count, 4 bytes each. A segment takes 36 bytes:
  // extraSteps, then four points of two floats. Three segments make 116.
  ASSERT_EQ(bytes.size(), 8u + 36u * 3u);
  int32_t step, count, extra;
  float p1z;
  std::memcpy(&step, &bytes[0], 4);
  std::memcpy(&count, &bytes[4], 4);
  std::memcpy(&extra, &bytes[8 + 36], 4);
  // Segment 1 starts at 8 + 36 = 44. Skipping extraSteps (4), p0 (8) and p1.x (4) leads to p1.z at
  // 60.
  std::memcpy(&p1z, &bytes[24 + 36], 4);
  EXPECT_EQ(step, 12);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(extra, -3);
  EXPECT_FLOAT_EQ(p1z, -1.0f);

  Curve copy;
  ASSERT_TRUE(ReadBody(copy, bytes));
  EXPECT_EQ(copy.m_step, 12);
  ASSERT_EQ(copy.m_segments.GetSize(), 3);
  EXPECT_EQ(copy.m_segments[1].extraSteps, -3);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) {
      // Exact equality is meant here: the floats are stored in binary, so nothing may be rounded
      // on the way.
      EXPECT_EQ(copy.m_segments[i].p[k].x, curve.m_segments[i].p[k].x);
      EXPECT_EQ(copy.m_segments[i].p[k].z, curve.m_segments[i].p[k].z);
    }
  EXPECT_EQ(copy.m_samples.GetSize(), 12 + 9 + 12 + 1);  // sampled after reading
}

TEST_F(CurveTest, ShortOrDamagedBodiesAreRefusedAndChangeNothing) {
  MakeThree();
  const std::string good = Body(curve);
  auto withCount = [&](int32_t n) {
    std::string b = good;
    std::memcpy(&b[4], &n, 4);
    return b;
  };
  auto withFloat = [&](size_t at, float v) {
    std::string b = good;
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  auto withStep = [&](int32_t s) {
    std::string b = good;
    std::memcpy(&b[0], &s, 4);
    return b;
  };
  // In order: an empty body, a cut header, a last segment one byte short, a negative count, and
  // counts beyond the data. Offsets 12 and 40 are p0.x and p3.z of segment 0, for values that are
  // not finite. The last step is the smallest that puts three segments over kMaxPathPoints.
  const std::vector<std::string> bad = {
      std::string(),
      good.substr(0, 6),
      good.substr(0, good.size() - 1),
      withCount(-1),
      withCount(4),
      withCount(0x7FFFFFFF),
      withFloat(12, std::nanf("")),
      withFloat(40, INFINITY),
      withStep(0x7FFFFFF0),
      // The 116-byte body fuzzing found: three segments of 300,000 steps,
      // far more points than a track can hold.
      withStep(300000),
      withStep(kMaxPathPoints / 3 + 1),
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    Curve c;
    // The curve starts with its own segment and step, so a refused read that had already stored
    // part of the body would show below.
    c.AddSegment(P(1, 2), P(3, 4), P(5, 6), P(7, 8));
    c.m_step = 7;
    EXPECT_FALSE(ReadBody(c, bad[i]));
    EXPECT_EQ(c.m_step, 7);
    ASSERT_EQ(c.m_segments.GetSize(), 1);
    EXPECT_FLOAT_EQ(c.m_segments[0].p[3].z, 8.0f);
  }
  // Fewer segments than the file holds is fine (a longer file).
  Curve c;
  EXPECT_TRUE(ReadBody(c, withCount(2)));
  EXPECT_EQ(c.m_segments.GetSize(), 2);
  // A count of zero is valid and replaces the two segments read just before.
  EXPECT_TRUE(ReadBody(c, withCount(0)));
  EXPECT_EQ(c.m_segments.GetSize(), 0);
}

TEST_F(CurveTest, ABodyAsLongAsATrackCanBeIsReadAndSampledWhole) {
  MakeThree();
  // This is the largest step that still fits: three segments give 3 * step + 1 points. If the
  // limit were 100, the step would be 33 and the count exactly 100.
  curve.m_step = (kMaxPathPoints - 1) / 3;
  Curve copy;
  ASSERT_TRUE(ReadBody(copy, Body(curve)));
  EXPECT_EQ(copy.m_samples.GetSize(), 3 * copy.m_step + 1);
  EXPECT_LE(copy.m_samples.GetSize(), kMaxPathPoints);
  // The last sample must reach the end of the last segment, which shows that the sampling was not
  // cut short.
  EXPECT_NEAR(copy.m_samples[copy.m_samples.GetSize() - 1].x, curve.m_segments[2].p[3].x, 1e-3);
}

}  // namespace
