// A host hands the plug-in whatever its project file holds. A project cut
// short or damaged on disk must never take the host down, and must change
// nothing, JUCE's bypass in the container included, and setState says it
// refused it: every damaged state below goes to both editions through
// IComponent::setState, each in a process of its own, so that a crash or a
// hang fails its case alone and says which. The intact forms a host may
// hand over, and a faulty host's streams, are loaded alongside, to show
// that the check sees a change.

#include <gtest/gtest.h>
#include "ChildRun.h"
#include "HostKit.h"
#include "StateContainer.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace StateContainer;

namespace
{
constexpr size_t layoutSize = 95141;        // the bank layout
constexpr size_t extensionSize = 2089;      // what follows it in a saved state (version 2)
constexpr size_t bankRecordsEnd = 94824;    // header and 300 records

// The extension's checksum made to fit its bytes again, so that a damage
// behind it meets the check it is meant for.
void reseal (Bytes& state)
{
    if (state.size() < layoutSize + 8)
        return;
    juce::uint32 hash = 2166136261u;
    for (size_t n = layoutSize; n < state.size() - 4; ++n)
        hash = (hash ^ state[n]) * 16777619u;
    writeLE (state, state.size() - 4, hash, 4);
}

// A whole container whose plug-in state was changed by `damage`, every size
// around it kept true.
std::function<Bytes (const Parts&)> withState (std::function<void (Bytes&)> damage)
{
    return [damage] (const Parts& p)
    {
        auto q = p;
        damage (q.state);
        return assemble (q);
    };
}

Bytes cut (const Bytes& b, size_t size) { return Bytes (b.begin(), b.begin() + (long) std::min (size, b.size())); }

Bytes withBE32 (Bytes b, size_t at, juce::uint32 v)
{
    writeBE32 (b, at, v);
    return b;
}

// How a host's stream hands the bytes over.
struct StreamKind
{
    size_t piece = 0;            // at most this many bytes a read (0: as many as asked)
    bool sizeable = true;        // tells its size: JUCE's client reads it in one go, else block by block
    bool claimsTheRest = false;  // a faulty host's: each read claims every byte left in the stream as read
};

// The host's stream IComponent::setState reads from.
class HostStream final : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    HostStream (const Bytes& content, StreamKind streamKind) : bytes (content), kind (streamKind) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        using namespace Steinberg;
        if (FUnknownPrivate::iidEqual (iid, IBStream::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            *obj = static_cast<IBStream*> (this);
        else if (kind.sizeable && FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
            *obj = static_cast<ISizeableStream*> (this);
        else
        {
            *obj = nullptr;
            return kNoInterface;
        }
        addRef();
        return kResultOk;
    }
    // Lives on the caller's stack: the count only has to balance.
    Steinberg::uint32 PLUGIN_API addRef() override { return (Steinberg::uint32) ++refs; }
    Steinberg::uint32 PLUGIN_API release() override { return (Steinberg::uint32) --refs; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const size_t left = bytes.size() - position;
        const auto n = std::min ({ (size_t) std::max (numBytes, 0), kind.piece > 0 ? kind.piece : left, left });
        std::memcpy (buffer, bytes.data() + position, n);
        position += n;
        if (numBytesRead != nullptr)
            *numBytesRead = (Steinberg::int32) (kind.claimsTheRest && n > 0 ? left : n);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API write (void*, Steinberg::int32, Steinberg::int32*) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekCur ? (Steinberg::int64) position : mode == kIBSeekEnd ? (Steinberg::int64) bytes.size() : 0;
        position = (size_t) juce::jlimit ((Steinberg::int64) 0, (Steinberg::int64) bytes.size(), base + pos);
        if (result != nullptr)
            *result = (Steinberg::int64) position;
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        *pos = (Steinberg::int64) position;
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override
    {
        size = (Steinberg::int64) bytes.size();
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override { return Steinberg::kResultFalse; }

private:
    Bytes bytes;
    StreamKind kind;
    size_t position = 0;
    std::atomic<int> refs { 1 };
};

// A preset file whose chunk list claims `count` entries.
Bytes withChunkCount (Bytes preset, juce::int32 count)
{
    const auto listAt = (size_t) juce::ByteOrder::littleEndianInt64 (preset.data() + 40);
    writeLE (preset, listAt + 4, (juce::uint32) count, 4);
    return preset;
}

struct Case
{
    const char* name;
    bool loads;   // an intact form: the plug-in must take the state it holds
    std::function<Bytes (const Parts&)> make;
    StreamKind stream {};
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        // ---- Intact forms a host may hand over.
        { "intact container", true, [] (const Parts& p) { return assemble (p); } },
        { "bank block without the VstW header", true, [] (const Parts& p) { return bankBlock (p, content (p)); } },
        { "state without a container", true, [] (const Parts& p) { return content (p); } },
        { "preset file holding the container", true, [] (const Parts& p) { return presetFile (assemble (p)); } },
        { "container read in pieces", true, [] (const Parts& p) { return assemble (p); }, { 1000 } },
        { "container cut inside the state, read in pieces", false, [] (const Parts& p) { return cut (assemble (p), 60000); }, { 1000 } },
        { "container from a stream that does not tell its size", true, [] (const Parts& p) { return assemble (p); }, { 0, false } },

        // ---- A faulty host's stream, which claims more bytes than it was asked
        // for: JUCE's client reads a stream of unknown size 4096 bytes at a time.
        { "stream that does not tell its size and claims more than it read", true,
          [] (const Parts& p) { return assemble (p); }, { 0, false, true } },

        // ---- Damaged containers.
        { "only the VstW tag", false, [] (const Parts&) { return Bytes { 'V', 's', 't', 'W' }; } },
        { "VstW header length 0x7FFFFF00", false, [] (const Parts& p) { return withBE32 (assemble (p), 4, 0x7FFFFF00u); } },
        { "VstW header length negative", false, [] (const Parts& p) { return withBE32 (assemble (p), 4, 0xFFFFFFF8u); } },
        { "VstW header cut at 12 bytes", false, [] (const Parts& p) { return cut (assemble (p), 12); } },
        { "VstW and 100 of the 160 bank-header bytes", false, [] (const Parts& p) { return cut (assemble (p), vstwSize + 100); } },
        { "VstW header followed by no bank", false, [] (const Parts& p) { return withBE32 (assemble (p), vstwSize, 0x12345678u); } },
        { "bank of programs instead of a chunk", false, [] (const Parts& p) { return withBE32 (assemble (p), vstwSize + 8, 0x46504368u /* FPCh */); } },
        { "bank content size negative", false, [] (const Parts& p) { return withBE32 (assemble (p), vstwSize + contentSizeAt, 0xFFFFFF00u); } },
        { "bare bank block with a negative content size", false, [] (const Parts& p) { return withBE32 (bankBlock (p, content (p)), contentSizeAt, 0x80000000u); } },
        { "container cut after the bank's records", false, [] (const Parts& p) { return cut (assemble (p), vstwSize + bankHeaderSize + 95000); } },
        { "container cut inside the private section", false, [] (const Parts& p) { auto c = assemble (p); return cut (c, c.size() - 3); } },
        { "private-section size 0x7FFFFFFFFFFF0000", false, [] (const Parts& p) { return assemble (p, content (p, 0x7FFFFFFFFFFF0000ull)); } },
        { "private-section size one byte too large", false, [] (const Parts& p) { return assemble (p, content (p, p.privateTree.size() + 1)); } },
        { "private-section size one byte too small", false, [] (const Parts& p) { return assemble (p, content (p, p.privateTree.size() - 1)); } },
        { "private tree with a damaged property count", false, [] (const Parts& p)
          {
              auto q = p;
              // The tree's name, then its property count as a compressed int:
              // a length byte of 4 makes it read four bytes of what follows.
              const auto at = std::string ("JUCEPrivateData").size() + 1;
              q.privateTree[at] = 4;
              return assemble (q);
          } },
        { "preset file whose chunk list lies past its end", false, [] (const Parts& p) { return presetFile (assemble (p), 48, 0x7FFFFFF0); } },
        { "preset file with a chunk before its start", false, [] (const Parts& p) { return presetFile (assemble (p), -1000); } },
        { "preset file cut inside its header", false, [] (const Parts& p) { return cut (presetFile (assemble (p)), 30); } },
        { "preset file listing no chunk", false, [] (const Parts& p) { return withChunkCount (presetFile (assemble (p)), 0); } },
        { "preset file with a negative chunk count", false, [] (const Parts& p) { return withChunkCount (presetFile (assemble (p)), -1); } },

        // ---- Damaged plug-in states in an intact container: the plug-in's own checks.
        { "state cut inside the bank", false, withState ([] (Bytes& s) { s.resize (bankRecordsEnd - 1); }) },
        { "state cut inside the extension", false, withState ([] (Bytes& s) { s.resize (s.size() - 1); }) },
        { "state padded after the extension", false, withState ([] (Bytes& s) { s.push_back (0); }) },
        { "extension tag changed", false, withState ([] (Bytes& s) { s[layoutSize] = 'X'; reseal (s); }) },
        { "extension value changed", false, withState ([] (Bytes& s) { s[layoutSize + 40] ^= 1; }) },
        { "extension version 0", false, withState ([] (Bytes& s) { s[layoutSize + 4] = 0; reseal (s); }) },
        { "extension claims two bytes more", false, withState ([] (Bytes& s) { s[layoutSize + 6] += 2; reseal (s); }) },
        { "extension first index changed", false, withState ([] (Bytes& s) { s[layoutSize + 10] += 1; reseal (s); }) },
        { "extension count changed", false, withState ([] (Bytes& s) { s[layoutSize + 12] -= 1; reseal (s); }) },
        { "garbage after the layout", false, withState ([] (Bytes& s)
          {
              juce::Random r (5);
              for (size_t n = layoutSize; n < s.size(); ++n)
                  s[n] = (juce::uint8) r.nextInt (256);
          }) },
    };
    return all;
}

const char* const editionVariable = "QUOREL_DAMAGE_EDITION";
const char* const caseVariable = "QUOREL_DAMAGE_CASE";
const char* const finishedLine = "damaged-state case finished";

std::vector<float> parameterValues (juce::AudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}
} // namespace

// ---- One case, in a process of its own ---------------------------------------------------------

TEST (DISABLED_DamagedStateChild, OneCase)
{
    const auto edition = juce::SystemStats::getEnvironmentVariable (editionVariable, {});
    const auto name = juce::SystemStats::getEnvironmentVariable (caseVariable, {});
    const Case* chosen = nullptr;
    for (const auto& c : cases())
        if (name == c.name)
            chosen = &c;
    ASSERT_NE (chosen, nullptr) << "no case named '" << name << "'";
    const juce::File bundle (edition == "control" ? QUOREL_CONTROL_BUNDLE : QUOREL_INSTRUMENT_BUNDLE);

    // The state to damage comes from another instance with another program
    // and one bank program renamed, so that a state taken even in part
    // shows in the plug-in bank, the edit buffer or the host's values.
    auto source = HostKit::loadBundle (bundle);
    ASSERT_TRUE (source) << source.error;
    source.instance->setCurrentProgram (42);
    HostKit::pumpMessages (400);
    const auto saved = split (componentOf (*source.instance));
    ASSERT_TRUE (saved.has_value()) << "the plug-in's state container has another layout";
    ASSERT_EQ (saved->state.size(), layoutSize + extensionSize);
    auto parts = *saved;
    std::memcpy (parts.state.data() + 24 + 316 * 7, "DAMAGE CHECK", 12);
    // The container says "bypassed" in JUCE's own data, which travels with
    // the plug-in's state and must be taken only with it.
    {
        auto tree = juce::ValueTree::readFromData (parts.privateTree.data(), parts.privateTree.size());
        ASSERT_TRUE (tree.hasProperty ("Bypass"));
        ASSERT_FALSE ((bool) tree.getProperty ("Bypass"));
        tree.setProperty ("Bypass", true, nullptr);
        juce::MemoryOutputStream written;
        tree.writeToStream (written);
        const auto* b = static_cast<const juce::uint8*> (written.getData());
        parts.privateTree.assign (b, b + written.getDataSize());
    }

    auto target = HostKit::loadBundle (bundle);
    ASSERT_TRUE (target) << target.error;
    auto& p = *target.instance;
    HostKit::pumpMessages (200);
    const auto stateBefore = componentOf (p);
    const auto valuesBefore = parameterValues (p);

    // Through the raw entry point, as a host reopening a project calls it:
    // a state refused by the client or by the plug-in is answered so.
    HostStream stream (chosen->make (parts), chosen->stream);
    struct FindComponent final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } find;
    p.getExtensions (find);
    ASSERT_NE (find.component, nullptr);
    EXPECT_EQ (find.component->setState (&stream), chosen->loads ? Steinberg::kResultTrue : Steinberg::kResultFalse);
    HostKit::pumpMessages (200);

    if (chosen->loads)
    {
        // What the plug-in holds now is what it was given, bypass and all.
        const auto now = split (componentOf (p));
        ASSERT_TRUE (now.has_value());
        EXPECT_EQ (now->state, parts.state) << "an intact state was not taken as it stands";
        EXPECT_EQ (now->privateTree, parts.privateTree) << "the container's bypass was not taken with the state";
    }
    else
    {
        EXPECT_EQ (componentOf (p), stateBefore) << "the plug-in's state changed";
        EXPECT_EQ (parameterValues (p), valuesBefore) << "a parameter changed";
    }
    std::cout << finishedLine << std::endl;
}

// ---- Every case, for both editions ---------------------------------------------------------------

class DamagedState : public ::testing::TestWithParam<const char*>
{
};

TEST_P (DamagedState, EveryCaseIsRefusedWithoutHarmAndIntactFormsLoad)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    const auto scratch = juce::File (juce::SystemStats::getEnvironmentVariable ("QUOREL_TEST_TMP",
                                         juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName()))
                             .getChildFile (juce::String ("damaged-state-") + GetParam());

    struct Running
    {
        const Case* c;
        ChildProcessRunner runner;
    };
    std::vector<std::unique_ptr<Running>> running;
    std::vector<std::pair<const Case*, ChildRun>> finished;

    // A few at a time: each loads the bundle twice.
    constexpr size_t atOnce = 3;
    size_t next = 0;
    int serial = 0;
    while (next < cases().size() || ! running.empty())
    {
        while (next < cases().size() && running.size() < atOnce)
        {
            auto r = std::make_unique<Running>();
            r->c = &cases()[next++];
            const auto appData = scratch.getChildFile (juce::String (serial++)).getFullPathName().toStdString();
            const bool started = r->runner.start ({ self, "--gtest_also_run_disabled_tests",
                                                    "--gtest_filter=DISABLED_DamagedStateChild.OneCase" },
                                                  { std::string (editionVariable) + "=" + GetParam(),
                                                    std::string (caseVariable) + "=" + r->c->name,
                                                    "QUOREL_APPDATA_DIR=" + appData });
            if (! started)
                finished.emplace_back (r->c, r->runner.result);
            else
                running.push_back (std::move (r));
        }

        for (auto it = running.begin(); it != running.end();)
        {
            if ((*it)->runner.poll (std::chrono::seconds (120)))
            {
                finished.emplace_back ((*it)->c, (*it)->runner.result);
                it = running.erase (it);
            }
            else
                ++it;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    scratch.deleteRecursively();

    for (const auto& [c, run] : finished)
    {
        const bool completed = run.output.find (finishedLine) != std::string::npos;
        EXPECT_TRUE (run.passed() && completed) << c->name << ": " << run.describe() << "\n" << run.output;

        // The plug-in asserts nothing on a host's bad data. (The stand-in
        // host's own JUCE notes a restart request from the plug-in's
        // message thread; that line is the host's.)
        juce::StringArray lines;
        lines.addLines (juce::String (run.output));
        for (const auto& line : lines)
            if (line.contains ("JUCE Assertion") && ! line.contains ("juce_VST3PluginFormat.cpp"))
                ADD_FAILURE() << c->name << ": " << line;
    }
}

INSTANTIATE_TEST_SUITE_P (Editions, DamagedState, ::testing::Values ("instrument", "control"),
                          [] (const ::testing::TestParamInfo<const char*>& info) { return std::string (info.param); });
