// The danger music and the warning walk of a level frame, while neither
// losing nor the level complete: the music turns to danger above 85 percent
// of the track and back below 77, never in between; a warning runs along
// the track ahead of the leading gem while the pushed part is past 87.
#pragma once

void UpdateDanger(float dt);

const float kDangerOnPercent = 85.0f;
const float kDangerOffPercent = 77.0f;
