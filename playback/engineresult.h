#pragma once
// What the playback engine's calls answer. Every caller compares against these names, never
// against numbers.

namespace talvo {

enum class EngineResult
{
    Ok,           // done
    Declined,     // nothing done, and nothing wrong: a file that is not for us, a call that had no effect
    Failed,       // something went wrong
    NoPointer,    // an out-argument was missing
    NoInterface,  // asked of a graph that is not built
    WrongState,   // not allowed in the graph's state (run while running, stop while stopped)
    NotSetUp,     // the graph object has no pipeline at all
    EndOfSamples, // the text-sample reader has handed out every sample
};

constexpr bool IsFailure(EngineResult result)
{
    return result != EngineResult::Ok && result != EngineResult::Declined &&
           result != EngineResult::EndOfSamples;
}

} // namespace talvo
