-- Quorvish particle effects.
--
-- The game places the effect cursor and calls these functions by name: the
-- 3D ones at a world point (units: a gem is 0.24 across), the "_2d" ones at a
-- screen point (pixels of the 800 x 600 screen). Both emitters draw cells of
-- "effects\particles.png":
--    0 soft glow      1 hot spark     2 smoke puff    3 four-point flare
--    4 star           5 ring          6 snowflake     7 flame
--    8 ice shard      9 sparkle      10 soft diamond  11 rock chip
--   12 bubble        13 burst        14 glitter       15 wide halo
--
-- Every effect sets every emitter value through look(), because the values
-- carry over from one effect to the next. math.random is never used here: it
-- shares the game's own random stream; the emitters bring their own variety.

local GLOW, SPARK, SMOKE, FLARE, STAR, RING, SNOW, FLAME = 0, 1, 2, 3, 4, 5, 6, 7
local SHARD, SPARKLE, DIAMOND, ROCK, BUBBLE, BURST, GLITTER, HALO = 8, 9, 10, 11, 12, 13, 14, 15

-- Sets the whole look of the next emission; unnamed values take defaults.
local function look(s)
  em_flash(s.flash or 0)
  em_life(s.life or 1, s.lifeVar or 0)
  em_color(s.r or 1, s.g or 1, s.b or 1)
  em_alpha(s.a0 or 1, s.a1 or 0, 0)
  em_size(s.s0 or 0.1, s.s1 or 0, s.sVar or 0)
  em_vel(s.v or 0, s.vVar or 0)
  em_theta(s.theta or 0)
  em_gravity(s.gx or 0, s.gy or 0, s.gz or 0)
  em_shadow(s.shadow or 0)
  em_tex(s.tex or GLOW)
end

-- Moves the cursor for one emission and puts it back.
local function emitAbove(dy, n, radius)
  MoveEfCursor(0, dy, 0)
  EmitSphere(n, radius)
  MoveEfCursor(0, -dy, 0)
end

local function mix(a, b, t) return a + (b - a) * t end

-- Gems ------------------------------------------------------------------

-- A gem layer bursts in its own colour.
function EF_BallExplosion(r, g, b)
  r, g, b = r or 1, g or 1, b or 1
  -- the flash
  look{tex = HALO, life = 0.25, r = mix(r, 1, 0.5), g = mix(g, 1, 0.5), b = mix(b, 1, 0.5),
       a0 = 0.9, a1 = 0, s0 = 0.2, s1 = 0.45}
  EmitSphere(1, 0)
  -- a ring of the gem's colour
  look{tex = RING, life = 0.3, r = r, g = g, b = b, a0 = 0.9, a1 = 0, s0 = 0.06, s1 = 0.32}
  EmitSphere(1, 0)
  -- coloured sparks flung up and out, falling back
  look{tex = SPARK, life = 0.5, lifeVar = 0.4, r = r, g = g, b = b, a0 = 1, a1 = 0,
       s0 = 0.08, s1 = 0.015, sVar = 0.03, v = 0.7, vVar = 1.2, theta = 100, gy = -2.2}
  EmitSphere(22, 0.06)
  -- a few white-tinted stars that twinkle
  look{tex = STAR, flash = 1, life = 0.5, lifeVar = 0.3, r = mix(r, 1, 0.6), g = mix(g, 1, 0.6),
       b = mix(b, 1, 0.6), a0 = 1, a1 = 0.2, s0 = 0.05, s1 = 0.02, sVar = 0.02,
       v = 0.5, vVar = 0.8, theta = 120, gy = -1.5}
  EmitSphere(6, 0.05)
end

-- A gem burnt by the fireball: flames and smoke.
function EF_BallExplosionFireball()
  look{tex = HALO, life = 0.3, r = 1, g = 0.6, b = 0.2, a0 = 1, a1 = 0, s0 = 0.25, s1 = 0.5}
  EmitSphere(1, 0)
  look{tex = FLAME, life = 0.35, lifeVar = 0.3, r = 1, g = 0.45, b = 0.1, a0 = 1, a1 = 0,
       s0 = 0.1, s1 = 0.03, sVar = 0.05, v = 0.4, vVar = 0.8, theta = 70, gy = 1.2}
  EmitSphere(22, 0.08)
  look{tex = SPARK, life = 0.4, lifeVar = 0.3, r = 1, g = 0.8, b = 0.3, a0 = 1, a1 = 0,
       s0 = 0.04, s1 = 0.01, v = 1.0, vVar = 1.2, theta = 180, gy = -2.5}
  EmitSphere(10, 0.05)
  look{tex = SMOKE, life = 0.9, lifeVar = 0.5, r = 0.35, g = 0.3, b = 0.28, a0 = 0.6, a1 = 0,
       s0 = 0.08, s1 = 0.25, sVar = 0.04, v = 0.2, vVar = 0.3, theta = 40, gy = 0.3}
  emitAbove(0.08, 6, 0.06)
end

-- A gem shattered by the ice blast: shards and frost.
function EF_BallExplosionIce()
  look{tex = HALO, life = 0.3, r = 0.6, g = 0.8, b = 1, a0 = 0.9, a1 = 0, s0 = 0.2, s1 = 0.5}
  EmitSphere(1, 0)
  look{tex = SHARD, life = 0.5, lifeVar = 0.4, r = 0.65, g = 0.85, b = 1, a0 = 1, a1 = 0.1,
       s0 = 0.08, s1 = 0.05, sVar = 0.03, v = 1.0, vVar = 1.2, theta = 150, gy = -4}
  EmitSphere(16, 0.06)
  look{tex = SNOW, life = 0.8, lifeVar = 0.5, r = 0.85, g = 0.95, b = 1, a0 = 1, a1 = 0,
       s0 = 0.04, s1 = 0.02, sVar = 0.02, v = 0.3, vVar = 0.5, theta = 180, gy = -0.6}
  EmitSphere(10, 0.1)
  look{tex = SPARKLE, flash = 1, life = 0.4, lifeVar = 0.3, r = 0.8, g = 0.9, b = 1, a0 = 1, a1 = 0,
       s0 = 0.06, s1 = 0.02, v = 0.2, vVar = 0.4, theta = 180}
  EmitSphere(5, 0.1)
end

-- Glitter rising from a gem that carries a bonus (called every 0.05 s).
function EF_BonusGem()
  look{tex = SPARKLE, flash = 1, life = 0.5, lifeVar = 0.3, r = 1, g = 0.9, b = 0.45,
       a0 = 1, a1 = 0, s0 = 0.08, s1 = 0.02, sVar = 0.03, v = 0.25, vVar = 0.25, theta = 35,
       gy = 0.2}
  EmitSphere(1, 0.09)
  look{tex = GLITTER, life = 0.4, lifeVar = 0.2, r = 1, g = 0.8, b = 0.3, a0 = 0.8, a1 = 0,
       s0 = 0.06, s1 = 0.03, v = 0.2, vVar = 0.2, theta = 30, gy = 0.3}
  EmitSphere(1, 0.06)
end

-- Stars bursting up along the track as the level-complete run passes.
function EF_LevelComplete()
  look{tex = BURST, life = 0.35, r = 0.6, g = 1, b = 0.6, a0 = 0.9, a1 = 0, s0 = 0.15, s1 = 0.35}
  EmitSphere(1, 0)
  look{tex = STAR, flash = 1, life = 0.8, lifeVar = 0.5, r = 1, g = 0.95, b = 0.4, a0 = 1, a1 = 0,
       s0 = 0.06, s1 = 0.02, sVar = 0.03, v = 0.8, vVar = 1.0, theta = 40, gy = -1.2}
  EmitSphere(12, 0.05)
  look{tex = SPARK, life = 0.5, lifeVar = 0.4, r = 0.5, g = 1, b = 0.5, a0 = 1, a1 = 0,
       s0 = 0.04, s1 = 0.01, v = 0.5, vVar = 0.8, theta = 80, gy = -1}
  EmitSphere(8, 0.05)
end

-- Weapons --------------------------------------------------------------

-- Frost trailing the ice ball, held or flying (called every 0.02 s).
function EF_IceRun()
  look{tex = SNOW, life = 0.4, lifeVar = 0.3, r = 0.75, g = 0.9, b = 1, a0 = 0.9, a1 = 0,
       s0 = 0.05, s1 = 0.015, sVar = 0.02, v = 0.05, vVar = 0.15, theta = 180, gy = -0.3}
  EmitSphere(2, 0.05)
  look{tex = GLOW, life = 0.25, r = 0.4, g = 0.6, b = 1, a0 = 0.5, a1 = 0, s0 = 0.1, s1 = 0.03}
  EmitSphere(1, 0.02)
end

-- Flames licking the fireball the creature holds (called every 0.05 s).
function EF_FireballRun()
  look{tex = FLAME, life = 0.3, lifeVar = 0.2, r = 1, g = 0.5, b = 0.12, a0 = 1, a1 = 0,
       s0 = 0.07, s1 = 0.02, sVar = 0.03, v = 0.3, vVar = 0.3, theta = 25, gy = 0.8}
  EmitSphere(4, 0.04)
  look{tex = SPARK, life = 0.3, lifeVar = 0.2, r = 1, g = 0.85, b = 0.4, a0 = 1, a1 = 0,
       s0 = 0.025, s1 = 0.005, v = 0.4, vVar = 0.4, theta = 50, gy = 0.4}
  EmitSphere(1, 0.03)
end

-- The fireball's trail in flight (called every 0.02 s).
function EF_FireballFly()
  look{tex = FLAME, life = 0.3, lifeVar = 0.2, r = 1, g = 0.45, b = 0.1, a0 = 1, a1 = 0,
       s0 = 0.11, s1 = 0.03, sVar = 0.04, v = 0.1, vVar = 0.3, theta = 60, gy = 0.6}
  EmitSphere(3, 0.05)
  look{tex = SMOKE, life = 0.6, lifeVar = 0.4, r = 0.3, g = 0.26, b = 0.24, a0 = 0.45, a1 = 0,
       s0 = 0.06, s1 = 0.18, sVar = 0.03, v = 0.15, vVar = 0.2, theta = 30, gy = 0.3}
  EmitSphere(1, 0.04)
end

-- Dust and chips behind a flying rock (called every 0.02 s).
function EF_RockFly()
  look{tex = SMOKE, life = 0.5, lifeVar = 0.3, r = 0.55, g = 0.5, b = 0.42, a0 = 0.5, a1 = 0,
       s0 = 0.05, s1 = 0.16, sVar = 0.03, v = 0.05, vVar = 0.15, theta = 90, gy = 0.1}
  EmitSphere(2, 0.04)
  look{tex = ROCK, life = 0.5, lifeVar = 0.3, r = 0.7, g = 0.62, b = 0.5, a0 = 1, a1 = 0.4,
       s0 = 0.025, s1 = 0.02, sVar = 0.015, v = 0.3, vVar = 0.5, theta = 120, gy = -3}
  EmitSphere(1, 0.04)
end

-- The fireball's blast: the floor erupts in fire over the blast's reach.
function EF_FireballFlash()
  look{tex = HALO, life = 0.4, r = 1, g = 0.65, b = 0.25, a0 = 1, a1 = 0, s0 = 0.8, s1 = 1.8}
  emitAbove(0.2, 1, 0)
  look{tex = GLOW, life = 0.45, lifeVar = 0.2, r = 1, g = 0.5, b = 0.12, a0 = 0.8, a1 = 0,
       s0 = 0.3, s1 = 0.1, sVar = 0.1, v = 1.5, vVar = 1.5, theta = 85, gy = 0.5}
  EmitSphere(30, 0.1)
  -- flames of every size, crowding into one blaze
  look{tex = FLAME, life = 0.4, lifeVar = 0.35, r = 1, g = 0.45, b = 0.1, a0 = 0.9, a1 = 0,
       s0 = 0.08, s1 = 0.03, sVar = 0.16, v = 0.6, vVar = 1.2, theta = 25, gy = 1.2}
  EmitPlain(110, 2.2)
  look{tex = SPARK, life = 0.5, lifeVar = 0.4, r = 1, g = 0.85, b = 0.4, a0 = 1, a1 = 0,
       s0 = 0.05, s1 = 0.01, sVar = 0.02, v = 2.0, vVar = 2.0, theta = 75, gy = -3}
  EmitSphere(40, 0.1)
  look{tex = SMOKE, life = 1.2, lifeVar = 0.6, r = 0.3, g = 0.27, b = 0.25, a0 = 0.5, a1 = 0,
       s0 = 0.15, s1 = 0.45, sVar = 0.08, v = 0.4, vVar = 0.4, theta = 40, gy = 0.2}
  MoveEfCursor(0, 0.15, 0)
  EmitPlain(20, 1.6)
  MoveEfCursor(0, -0.15, 0)
end

-- Scenes ---------------------------------------------------------------

-- Snow over the main-menu scene (called every 0.1 s from high above).
function EF_Snow()
  look{tex = SNOW, life = 7, lifeVar = 2, r = 0.9, g = 0.95, b = 1, a0 = 0.9, a1 = 0.5,
       s0 = 0.045, s1 = 0.04, sVar = 0.03, v = 0.05, vVar = 0.1, theta = 180, gy = -0.3}
  EmitPlain(4, 9)
end

-- Red pulses running along the track when the chain nears the end gate
-- (called every 0.02 s, one step further each time).
function EF_Warning()
  look{tex = DIAMOND, flash = 1, life = 0.5, lifeVar = 0.2, r = 1, g = 0.12, b = 0.08,
       a0 = 0.9, a1 = 0, s0 = 0.12, s1 = 0.03, sVar = 0.02, v = 0.1, vVar = 0.1, theta = 20}
  EmitSphere(1, 0.02)
  look{tex = GLOW, life = 0.4, r = 1, g = 0.3, b = 0.1, a0 = 0.6, a1 = 0, s0 = 0.2, s1 = 0.05}
  EmitSphere(1, 0)
end

-- Screen effects ------------------------------------------------------

-- Golden sparks along the full fill bar.
function EF_FillbarFlash_2d()
  look{tex = HALO, life = 0.4, r = 1, g = 0.9, b = 0.5, a0 = 0.9, a1 = 0, s0 = 10, s1 = 30}
  EmitSphere_2d(1, 0)
  look{tex = SPARK, life = 0.5, lifeVar = 0.4, r = 1, g = 0.85, b = 0.35, a0 = 1, a1 = 0,
       s0 = 5, s1 = 1, sVar = 2, v = 40, vVar = 90, theta = 360, gy = 120}
  EmitSphere_2d(12, 4)
end

-- Each rocket takes the next colour, so the sky is never one colour.
local fireworkColours = {
  {1, 0.3, 0.3}, {0.3, 1, 0.4}, {0.4, 0.5, 1}, {1, 0.85, 0.3}, {1, 0.4, 1}, {0.3, 1, 1},
}
local fireworkNext = 1

function EF_Fireworks_2d()
  local c = fireworkColours[fireworkNext]
  fireworkNext = fireworkNext % #fireworkColours + 1
  look{tex = BURST, life = 0.4, r = mix(c[1], 1, 0.5), g = mix(c[2], 1, 0.5), b = mix(c[3], 1, 0.5),
       a0 = 1, a1 = 0, s0 = 30, s1 = 90}
  EmitSphere_2d(1, 0)
  look{tex = GLOW, life = 0.6, r = c[1], g = c[2], b = c[3], a0 = 0.8, a1 = 0, s0 = 60, s1 = 110}
  EmitSphere_2d(1, 0)
  -- the shell: nearly one speed, so the sparks stay on a growing ring
  look{tex = SPARK, life = 1.0, lifeVar = 0.5, r = c[1], g = c[2], b = c[3], a0 = 1, a1 = 0,
       s0 = 14, s1 = 5, sVar = 4, v = 150, vVar = 40, theta = 360, gy = 60}
  EmitSphere_2d(60, 4)
  look{tex = STAR, life = 1.4, lifeVar = 0.5, r = mix(c[1], 1, 0.4), g = mix(c[2], 1, 0.4),
       b = mix(c[3], 1, 0.4), a0 = 1, a1 = 0, s0 = 9, s1 = 3, sVar = 3, v = 40, vVar = 70,
       theta = 360, gy = 50}
  EmitSphere_2d(20, 4)
end

-- Light running along a stage-map path, point by point.
function EF_MapPathFlash_2d()
  look{tex = GLOW, life = 0.5, lifeVar = 0.2, r = 1, g = 0.9, b = 0.55, a0 = 1, a1 = 0,
       s0 = 13, s1 = 4, sVar = 3}
  EmitSphere_2d(1, 0)
  look{tex = SPARKLE, life = 0.5, lifeVar = 0.3, r = 1, g = 1, b = 0.8, a0 = 1, a1 = 0,
       s0 = 5, s1 = 1, sVar = 2, v = 10, vVar = 25, theta = 360, gy = 20}
  EmitSphere_2d(3, 3)
end

-- A pulse ring around the stage the player stands on (every 2 s).
function EF_SelectedStageFlash_2d()
  look{tex = RING, life = 0.9, r = 1, g = 0.95, b = 0.6, a0 = 1, a1 = 0, s0 = 6, s1 = 42}
  EmitSphere_2d(1, 0)
  look{tex = SPARKLE, life = 0.8, lifeVar = 0.4, r = 1, g = 1, b = 0.75, a0 = 1, a1 = 0,
       s0 = 9, s1 = 2, sVar = 3, v = 25, vVar = 40, theta = 360}
  EmitSphere_2d(10, 4)
end

-- Dust and falling stones while a challenge tower rises (every 0.1 s).
function EF_TowerRising_2d()
  look{tex = SMOKE, life = 1.4, lifeVar = 0.6, r = 0.55, g = 0.42, b = 0.28, a0 = 0.3, a1 = 0,
       s0 = 16, s1 = 48, sVar = 8, v = 15, vVar = 30, theta = 360, gy = -15}
  EmitSphere_2d(4, 50)
  look{tex = ROCK, life = 0.8, lifeVar = 0.4, r = 0.75, g = 0.65, b = 0.5, a0 = 1, a1 = 0.3,
       s0 = 4, s1 = 3, sVar = 2, v = 20, vVar = 40, theta = 360, gy = 260}
  EmitSphere_2d(2, 30)
end

-- Slow violet smoke drifting in from the screen borders (every second).
function EF_ShopSmoke_2d()
  look{tex = SMOKE, life = 2.2, lifeVar = 0.8, r = 0.45, g = 0.3, b = 0.7, a0 = 0.35, a1 = 0,
       s0 = 22, s1 = 48, sVar = 10, v = 4, vVar = 10, theta = 360, gy = -4}
  EmitSphere_2d(2, 14)
end

-- A flash on each stage-progress dot of the results screen.
function EF_LevelDotFlash_2d()
  look{tex = HALO, life = 0.5, r = 1, g = 0.8, b = 0.35, a0 = 0.9, a1 = 0, s0 = 20, s1 = 55}
  EmitSphere_2d(1, 0)
  look{tex = FLARE, life = 0.5, r = 1, g = 1, b = 0.8, a0 = 1, a1 = 0, s0 = 30, s1 = 60}
  EmitSphere_2d(1, 0)
  look{tex = STAR, life = 0.7, lifeVar = 0.4, r = 1, g = 0.85, b = 0.35, a0 = 1, a1 = 0,
       s0 = 9, s1 = 3, sVar = 3, v = 50, vVar = 70, theta = 360, gy = 80}
  EmitSphere_2d(14, 3)
end

-- Glints sweeping over the shop button (five points, every 0.1 s).
function EF_ShopButtonShine_2d()
  look{tex = SPARKLE, life = 0.35, lifeVar = 0.25, r = 1, g = 0.95, b = 0.7, a0 = 1, a1 = 0,
       s0 = 18, s1 = 4, sVar = 6, v = 5, vVar = 10, theta = 360}
  EmitSphere_2d(1, 8)
  look{tex = GLOW, life = 0.3, r = 1, g = 0.85, b = 0.5, a0 = 0.35, a1 = 0, s0 = 16, s1 = 8}
  EmitSphere_2d(1, 4)
end
