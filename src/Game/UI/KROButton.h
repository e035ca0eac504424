#pragma once
// Button: the component every menu entry carries. It knows its four neighbours by object NAME, shows a cursor
// standing on it by its sprite's colour, plays the move sound when a cursor arrives and the confirm sound when
// it is confirmed, and runs its action when clicked with the mouse. The cursors themselves belong to
// ButtonsManager; what each kind of button does is its subclass's Action.
//
// Block "Button": "bTop", "bBottom", "bLeft", "bRight" (neighbour NAMES, each read only when present, all four
// always written). No "Brain": the single empty machine of LogicComp is kept and never run.
//
// Lifecycle: OnCreate finds the transform and the sprite, keeps the sprite's colour and tags the object
// "Button"; LateInitialize resolves the neighbours and gives the object an AudioComp when it has none; each
// Update resolves neighbours still missing and tests the mouse.
#include "Engine/Logic/KROLogicComp.h"

#include <array>
#include <list>
#include <string>
#include <vector>

namespace KRO
{

class Renderable;
class TransformComp;

class Button : public LogicComp
{
    KRO_RTTI(Button, LogicComp)
  public:
    enum Direction
    {
        kTop = 0,
        kBottom = 1,
        kLeft = 2,
        kRight = 3,
    };

    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    void OnCreate() override;
    void LateInitialize() override;
    // Machines are not run: a button has no states of its own.
    void Update() override;
    bool Edit() override;

    // A cursor arrives: the move sound "CLICKING_1.wav" when asked, then the highlight colour.
    virtual void Select(bool playSound);
    // Confirmed: the confirm sound "SELECTING_SOUND.wav"; subclasses add their action after it.
    virtual void Action();
    // A cursor leaves: the sprite back to white.
    virtual void Deselect();

    // Looks up every neighbour whose name is set and whose pointer is still null.
    void ResolveNeighbours();
    // The owner's world rectangle (world position, world scale as size) holds the menu mouse, edges included.
    bool MouseOver() const;

    static constexpr float kHighlight[3] = {0.8f, 0.075f, 0.32f};

    Renderable* mSprite = nullptr; // the owner's Renderable (derived types too); not owned
    bool mbP1Acting = false;
    bool mbP2Acting = false;
    bool mbChosenByP1 = false;
    bool mbChosenByP2 = false;
    bool mbUnderCursor1 = false;
    bool mbUnderCursor2 = false;
    float mSavedColor[3] = {1.0f, 1.0f, 1.0f};   // the sprite's red, green, blue at OnCreate
    std::list<class GameObject*> mEditorObjects; // editor panel only
    std::vector<Button*> mEditorButtons;         // editor panel only
    std::array<std::string, 4> mNeighbourNames;  // by Direction; empty = none
    std::array<Button*, 4> mNeighbours{};        // resolved from the names; not owned
    TransformComp* mTransform = nullptr;

  protected:
    // Raises an SFXEvent under the owner object, which its AudioComp plays.
    void PlaySound(const char* file);
    // The sprite, looked up again while it is null.
    Renderable* Sprite();
    // Sets the sprite's red, green and blue; alpha is never touched.
    void SetColor(float r, float g, float b);
    // The `Button` part of Update: neighbours, then the mouse.
    void ButtonUpdate();
    // The four neighbour combo boxes of the inspector.
    void EditNeighbours();
};

} // namespace KRO
