#pragma once
// The fixed costs every frame benchmark subtracts, registered by each program that
// includes this file: a raw clear-and-present, and an engine frame that draws nothing.
#include <benchmark/benchmark.h>

#include "flixel/FlxG.h"
#include "lime/Renderer.h"
#include "support/Harness.h"

namespace benchsupport {

// The raw benchmarks' own fixed cost: clearing and presenting.
inline void BM_ClearPresent(benchmark::State& state) {
  testsupport::Harness h;
  lime::Renderer& renderer = h.renderer();
  for (auto _ : state) {
    renderer.clear(0);
    renderer.present();
  }
}

// What every engine frame pays whatever it draws: clearing, the camera's background and presenting.
inline void BM_EmptyFrame(benchmark::State& state) {
  testsupport::Harness h;
  flixel::FlxG::mouse.visible = false;
  for (auto _ : state) h.draw();
}

}  // namespace benchsupport
