// The flow between levels: a new game from the stage map, the next level,
// the restart after a lost life, a challenge tower, the statistics screen's
// "play", the completed game, the main menu's "start", a resumed saved game
// and the way back to the main menu. Each level start runs the common start
// (GameApp::BeginLevel) once.
#pragma once

void StartStageLevel();
void AdvanceToNextLevel();
void RestartLevel();
void StartChallenge();
void OnStatsContinue();
void OnGameCompleted();
void OnMainMenuStart();
void ReloadLoadedLevel();
void GoToMainMenu();

// Installs RestartLevel behind the lose-life screen's "play".
void InstallLevelFlowLinks();

// The camera fly-in's offsets (elevation, azimuth, distance), taken in turn
// by successive level starts.
struct FlyInOffset {
  float elevation, azimuth, distance;
};
const int kFlyInCount = 7;
extern const FlyInOffset kFlyInOffsets[kFlyInCount];
extern int g_flyInIndex;
