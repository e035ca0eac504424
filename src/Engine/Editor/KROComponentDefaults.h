#pragma once
// Default set-ups for components made outside any file: a component the editor adds to an object, and the
// editor camera that every scene start makes. Each takes the new component, already attached to its owner.
namespace KRO
{

class Camera;

// Names the owner "Camera"; gives an owner without a TransformComp one at (0, 0, 20) with scale (1, 1) (an
// existing transform is left as it is); makes the camera show the window's client area one world unit per
// pixel: view rectangle (width, height), viewport (0, 0, width, height), no viewport clear, viewport colour
// (1, 0.5, 0, 1). A camera without an owner is left alone.
void SetupCameraDefaults(Camera* camera);

} // namespace KRO
