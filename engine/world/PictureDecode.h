#pragma once
// Decodes, ahead of the frame that first shows them, the pictures an object and its descendants will
// draw: their sprites and every frame of their animators' clips.
namespace engine {

class GameObject;

void DecodePictures(GameObject* root);

}  // namespace engine
