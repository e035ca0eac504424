#pragma once
// A state that writes its hooks into a shared log and can ask for a change from inside its own update.
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Logic/KROStateMachine.h"

#include <string>
#include <vector>

namespace KROTest
{

class LoggingState : public KRO::Logic::State
{
  public:
    explicit LoggingState(std::vector<std::string>* log, std::string requestOnUpdate = "")
        : mLog(log), mRequestOnUpdate(std::move(requestOnUpdate))
    {
    }
    void LogicEnter() override { mLog->push_back(mName + ".enter"); }
    void LogicExit() override { mLog->push_back(mName + ".exit"); }
    void LogicUpdate() override
    {
        mLog->push_back(mName + ".update");
        if (!mRequestOnUpdate.empty())
            mMachine->ChangeState(mRequestOnUpdate);
    }

    std::vector<std::string>* mLog;
    std::string mRequestOnUpdate;
};

} // namespace KROTest
