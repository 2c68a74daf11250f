#pragma once
// The scene-file types of the car and the course objects.
namespace arc {

// Registers with the component registry (once; later calls do nothing):
//   CarBehaviour    radialSpeed
//   CrashCollider, FinishLine, MidwayPoint, TestCollider   (no fields)
//   FlagController  animationSprites (sprite list), collectJingle (sound)
//   FlagTile        animation (sprite list), animationFrameRate
//   CoursePreview   course: a development aid for looking at a course scene without a race
//                   scene. It makes that course the current challenge course, loads the
//                   course's scene on top and, once it is there, deactivates the flag sets and
//                   finish lines the course does not use, as the race director does.
void RegisterRaceCarComponents();

}  // namespace arc
