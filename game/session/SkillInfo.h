// Difficulty values of one stage level, as the skill file gives them.
#pragma once

struct SkillInfo {
  float speed;         // base chain speed, world units per second (file value x 0.02)
  float speedInc;      // added for each following level the file does not list
  int score;           // target score
  int scoreInc;
  int norepeat;        // percentage against repeating the last colour when spawning
  int norepeatInc;
  int single;          // percentage for single-layer gems
  int singleInc;
  int colors;          // gem colours in play
  int maxDelta;        // adaptive speed term bounds, units of 0.02
  int minDelta;
  int maxDeltaIncTime; // seconds between growth steps of the adaptive ceiling
  int maxDeltaIncPt;   // progress percentage below which the ceiling grows
  int slowKf;          // speed factor beyond slowEnd, percent
  int slowStart;       // progress percentage where the slow-down begins
  int slowEnd;         // ... and where it ends

  // The record of the next level: a copy with the four increments applied.
  SkillInfo Next() const {
    SkillInfo n = *this;
    n.speed += speedInc;
    n.score += scoreInc;
    n.norepeat += norepeatInc;
    n.single += singleInc;
    return n;
  }
};
