// The level's track as a chain of cubic Bezier segments. The editor shapes it
// and turns it into the level's Path; segments join smoothly, with the
// handles on both sides of a join kept mirrored.
#pragma once

#include <cstdio>

#include "engine/framework/Array.h"

class Path;

struct CurvePoint {
  float x, z;
};

struct CurveSegment {
  CurvePoint p[4];  // p[0], p[3] end points; p[1], p[2] handles
  int extraSteps;   // added to the curve's step count for this segment

  bool Write(FILE* f) const;
  bool Read(FILE* f);
};

// One coordinate of the cubic Bezier curve at t.
float BezierCubic(float a, float b, float c, float d, float t);

class Curve {
 public:
  Curve();

  void Sample();
  void BuildPath(Path& path);
  void AddSegment(const CurvePoint& p0, const CurvePoint& p1, const CurvePoint& p2, const CurvePoint& p3);
  void AppendSegment(const CurvePoint& q);
  void MoveControlPoint(int segment, int index, float x, float z);
  void DeleteSelectedSegment();
  void Translate(float dx, float dz);
  void Rotate(float degrees);
  void MirrorX();
  void MirrorZ();

  void OnMouse(int event, float x, float z);
  void Draw();
  void DrawControlPoint(int segment, int index);

  // The curve body: step, segment count, then each segment. Write returns
  // false when the file took less than the whole body. Read refuses a short
  // or damaged body and then leaves the curve as it was.
  bool Write(FILE* f) const;
  bool Read(FILE* f);

  int m_step;
  Array<CurveSegment> m_segments;
  Array<CurvePoint> m_samples;
  int m_showSamples;
  int m_lightLines;
  int m_dragging;
  int m_selSegment;
  int m_selPoint;
};

// Bytes of one segment record in the curve body.
const int kCurveSegmentFileSize = 36;
