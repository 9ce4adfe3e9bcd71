// The start-up pages on white: an optional publisher page ("Presented by",
// from the first folder under _Title that holds a splash.txt) and the
// developer page ("Developed by"), faded one into the other and then away
// to show the main menu already running behind. A click skips to the end.
#pragma once

#include "engine/framework/String.h"
#include "engine/framework/TiledPicture.h"

class Splash {
 public:
  Splash();

  // Finds the pages, loads their pictures and draws the first page at once,
  // so something is on the screen while the rest of the game loads.
  void Load();
  // The white page, the picture centred and its caption above it.
  void DrawPage(TiledPicture& picture, const char* caption, float pictureAlpha, float backgroundAlpha);
  // One frame of the sequence, drawn into the open sprite batch: 1 while it
  // runs, 0 once it has ended (the pictures are then given back).
  int Play(float dt);
  // A click: the sequence ends with the next frame.
  void Skip();
  // Shut-down while the pages still show: the cursor back, the pictures freed.
  void Stop();

  TiledPicture m_pictures[2];  // 0 the publisher's, 1 the developer's
  int m_phase;
  float m_time;
  float m_startTime;
  int m_firstFrame;
  int m_active;
  int m_picturesLoaded;
  String m_captions[2];
  float m_fade;
  int m_noPublisher;

  // The publisher picture's path from splash.txt, or empty when its line is
  // no data path (absolute, or climbing out with "..") or names no file.
  static String PublisherPicturePath(const char* line);

 private:
  void ReleasePictures();
};

extern Splash g_splash;

// The developer's page, always there.
extern const char kDeveloperSplashPicture[];
