// What the application's start-up runs for the stage map: its paths from
// "ui\map.pts" and its towers' places (LoadStageMap), and the map's
// operations behind the level flow's links to the front end.
#pragma once

void LoadStageMap();
void InstallStageMapLinks();
