#pragma once
// The editor's transform gizmo: handles drawn over the scene view with Dear ImGui's draw lists, dragged with
// the mouse. It works on 4x4 matrices handed over as sixteen floats in column order (the transpose of
// KRMtx44's row order), like the OpenGL uniforms.
//
// Per editor frame: Enable, BeginFrame, SetOrthographic, SetRect, then Manipulate with the view, the
// projection and the model matrix; Manipulate writes the dragged result into the model matrix and IsUsing
// is true from the press on a handle to the release. Operations (values as the editor stores them):
//   kTranslate 7  two axis arrows and a square at the centre that moves along both
//   kRotate  120  a ring about the view axis
//   kScale   896  two axis lines with box ends and a centre box that scales both axes alike
// Translate and rotate work along the world axes. Scale always works along the model's own axes, which is
// what a sprite's scale means. kLocal is accepted and treated as kWorld for translate and rotate.
//
// The handles keep their size on screen (kHandleLength pixels) whatever the zoom. A press that starts over a
// GUI window never starts a drag.
namespace KRO::Gizmo
{

enum Operation : int
{
    kTranslate = 7,
    kRotate = 120,
    kScale = 896,
};

enum Mode : int
{
    kLocal = 0,
    kWorld = 1,
};

inline constexpr float kHandleLength = 90.0f; // pixels from the centre to an axis end or the ring
inline constexpr float kPickDistance = 7.0f;  // pixels within which a handle takes the press
inline constexpr float kCentreHalf = 9.0f;    // half the side of the centre square, pixels

void Enable(bool enabled);
void BeginFrame();
void SetOrthographic(bool orthographic);
// The screen rectangle the projection fills, in GUI pixels from the top-left.
void SetRect(float x, float y, float width, float height);
// Draws the handles of `operation` at the model's origin and applies a drag to `matrix`. True in a frame that
// changed the matrix. Does nothing while disabled (a drag under way ends).
bool Manipulate(const float* view, const float* projection, int operation, int mode, float* matrix);
// A drag is under way.
bool IsUsing();
// The mouse is over a handle of the last Manipulate (or a drag is under way).
bool IsOver();

// translation, rotation in degrees about x, y, z, and scale of a matrix made of those. A mirrored matrix (one
// negative scale in the plane) comes out with a negative x scale and the rotation of its unmirrored part, so
// composing the components again gives the matrix back.
void DecomposeMatrixToComponents(const float* matrix, float* translation, float* rotation, float* scale);
// T * Rz * Ry * Rx * S from the components (rotation in degrees).
void RecomposeMatrixFromComponents(const float* translation, const float* rotation, const float* scale, float* matrix);

// The mouse as Manipulate sees it; Manipulate reads it from the GUI, the maths below takes it from the caller.
struct Pointer
{
    float mX = 0.0f, mY = 0.0f; // GUI pixels from the top-left
    bool mbDown = false;        // the left button is down
    bool mbPressed = false;     // it went down this frame
    bool mbOverWindow = false;  // a GUI window is under the mouse
};

// Which part of the handles the pointer is over.
enum class Handle
{
    kNone,
    kAxisX,
    kAxisY,
    kCentre,
    kRing,
};

// The interaction state and maths behind Manipulate, without drawing: given the pointer of this frame,
// starts, continues or ends a drag and updates `matrix`. Kept apart so the maths can be checked exactly.
class Manipulator
{
  public:
    void SetRect(float x, float y, float width, float height);
    // Returns true when the matrix changed.
    bool Update(const Pointer& pointer, const float* view, const float* projection, int operation, float* matrix);
    // Ends a drag without applying anything further, and forgets the hover (for a frame it is not drawn).
    void Cancel();
    bool IsUsing() const { return mActive != Handle::kNone; }
    Handle Hovered() const { return mHovered; }
    Handle Active() const { return mActive; }

    // Screen position of a world point through the matrices of the last Update.
    void WorldToScreen(const float world[3], float screen[2]) const;
    // The world point under a screen position, at the depth of the model's origin.
    void ScreenToWorld(const float screen[2], float world[3]) const;
    // The centre and the ends of the two axis handles on screen, as of the last Update.
    float mCentre[2] = {};
    float mAxisEnd[2][2] = {};

  private:
    Handle HitTest(const Pointer& pointer, int operation) const;
    void Prepare(const float* view, const float* projection, const float* matrix);

    float mRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float mViewProjection[16] = {};
    float mInverseViewProjection[16] = {};
    float mDepth = 0.0f; // normalised depth of the model's origin
    Handle mHovered = Handle::kNone;
    Handle mActive = Handle::kNone;
    float mStartMouse[2] = {};
    float mStartMatrix[16] = {};
};

// The frame's manipulator behind the free functions above.
Manipulator& Current();

} // namespace KRO::Gizmo
