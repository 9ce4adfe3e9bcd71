// One element of an emitter's pool. An age of -1 marks a free element.
#pragma once

struct Particle3D {
  float x, y, z;
  float vx, vy, vz;
  float r, g, b;
  float alpha;
  float size;  // half the side of the drawn square
  float age;
  float life;
  float sizeRate;
  float alphaRate;
  float ax, ay, az;
  float umin, vmin, umax, vmax;
  int shadow;  // carried along; drawing ignores it
  int flash;   // non-zero: drawn on about half of the frames

  bool IsAlive() const { return age >= 0.0f; }

  // Ages the particle; false once it has died (its age is then -1).
  bool Update(float dt) {
    age += dt;
    if (age >= life) {
      age = -1.0f;
      return false;
    }
    // Position moves with the old velocity, then the velocity picks up speed.
    x += dt * vx;
    y += dt * vy;
    z += dt * vz;
    vx += dt * ax;
    vy += dt * ay;
    vz += dt * az;
    alpha += dt * alphaRate;
    size += dt * sizeRate;
    return true;
  }
};

struct Particle2D {
  float x, y;  // screen pixels
  float vx, vy;
  float r, g, b;
  float alpha;
  float size;
  float age;
  float life;
  float sizeRate;
  float alphaRate;
  float ax, ay;
  float umin, vmin, umax, vmax;
  int shadow;
  int flash;

  bool IsAlive() const { return age >= 0.0f; }

  bool Update(float dt) {
    age += dt;
    if (age >= life) {
      age = -1.0f;
      return false;
    }
    x += dt * vx;
    y += dt * vy;
    vx += dt * ax;
    vy += dt * ay;
    alpha += dt * alphaRate;
    size += dt * sizeRate;
    return true;
  }
};
