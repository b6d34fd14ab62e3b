#pragma once
// Registers the world and audio components with the component registry, so that templates and scenes
// can make them: Camera, SpriteRenderer, MeshFilter, MeshRenderer, BoxCollider, BoxCollider2D, Animator,
// ParticleSystem, AudioSource, AudioListener, AudioLowPassFilter, SkeletonAnimator (and the frame step of
// the skeleton animators). Engine::Init calls it; calling it again is harmless.
namespace engine {

void RegisterWorldComponents();

}  // namespace engine
