// 2D circle tests shared by the chain, the creature and level play.
#pragma once

// Does a circle at pos moving by move this step touch the resting circle at
// otherPos? On a hit outMove receives the part of move up to first contact.
bool SweptCircleHit(const float pos[2], float radius, const float otherPos[2], float otherRadius,
                    const float move[2], float outMove[2]);

// Does the ray from origin along the unit vector dir pass within radius of center?
bool RayCircleHit(const float origin[2], const float dir[2], const float center[2], float radius);
