/*
 * Hosts a VST3 plug-in by calling its component, edit controller and processor interfaces
 * directly, with small COM objects as the host's side. create loads the module, builds and
 * connects the two halves and copies the parameter list; after that setupProcessing, setActive and
 * setProcessing ready the processor, in that order, and process runs one block. Parameter changes
 * travel in Changes objects, one Queue a parameter, in both directions. Calls the plug-in makes go
 * through Handler to the DirectHost on the thread they came from. Only openModule takes a lock, so
 * callers have to keep their threads apart.
 */
#include "DirectVst3.h"

// Steinberg's headers, as JUCE's hosting compiles them (their classes are
// defined there); they are not held to our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wextra"
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>
#pragma GCC diagnostic pop

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace HostKit
{
namespace
{
using namespace Steinberg;

// A host-side COM object the plug-in may hold on to: counted, and never
// deleted by the count (its owner outlives every plug-in call).
template <typename Interface>
struct HostObject : Interface
{
    // Hands out a counted reference, as COM asks, which the receiver has to release. Only the
    // object's own interface and FUnknown are known here; for others obj is set to null.
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, Interface::iid))
        {
            addRef();
            *obj = static_cast<Interface*> (this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return (uint32) ++refs; }
    uint32 PLUGIN_API release() override { return (uint32) --refs; }
    std::atomic<int> refs { 1 };
};

struct Queue final : HostObject<Vst::IParamValueQueue>
{
    Vst::ParamID id = 0;
    std::vector<std::pair<int32, Vst::ParamValue>> points;

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return (int32) points.size(); }
    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= (int32) points.size())
            return kResultFalse;
        offset = points[(size_t) index].first;
        value = points[(size_t) index].second;
        return kResultOk;
    }
    tresult PLUGIN_API addPoint (int32 offset, Vst::ParamValue value, int32& index) override
    {
        index = (int32) points.size();
        points.push_back ({ offset, value });
        return kResultOk;
    }
};

// Queues are kept between blocks, so the block callback allocates only when
// a block changes more parameters than any before it.
struct Changes final : HostObject<Vst::IParameterChanges>
{
    // The first used entries belong to the current block and the rest are spares: after a block
    // with three parameters, one with a single parameter has three queues and used at 1.
    // unique_ptr keeps a Queue's address fixed when the vector grows, so pointers handed out
    // earlier in the block stay valid.
    std::vector<std::unique_ptr<Queue>> queues;
    int32 used = 0;

    void clear() { used = 0; }
    int32 PLUGIN_API getParameterCount() override { return used; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        // A spare queue still holds an older block's points, so an index from used upwards gives
        // null.
        return index >= 0 && index < used ? queues[(size_t) index].get() : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        // A parameter has one queue a block: adding ids 5, 7 and 5 gives used 2, with the second 5
        // answered by index 0.
        for (int32 n = 0; n < used; ++n)
            if (queues[(size_t) n]->id == id)
            {
                index = n;
                return queues[(size_t) n].get();
            }
        if (used == (int32) queues.size())
            queues.push_back (std::make_unique<Queue>());
        auto& q = *queues[(size_t) used];
        q.id = id;
        q.points.clear();
        index = used++;
        return &q;
    }
};

struct Handler final : HostObject<Vst::IComponentHandler>
{
    explicit Handler (DirectHost& h) : host (h) {}
    tresult PLUGIN_API beginEdit (Vst::ParamID id) override { host.beginEdit (id); return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue v) override { host.performEdit (id, v); return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID id) override { host.endEdit (id); return kResultOk; }
    tresult PLUGIN_API restartComponent (int32 flags) override { host.restartComponent (flags); return kResultOk; }
    DirectHost& host;
};

// A module stays loaded for the life of the process once opened, as hosts
// keep the modules of their sessions.
struct Module
{
    void* handle = nullptr;
    IPluginFactory* factory = nullptr;
};

// Returns the one Module for a bundle path, loading it on the first call. The pointer stays valid
// as more modules are added, since a std::map does not move its elements. A failed load is not
// stored, so a later call tries again.
Module* openModule (const juce::File& bundle, juce::String& error)
{
    static std::mutex lock;
    static std::map<juce::String, Module> modules;
    const std::lock_guard<std::mutex> g (lock);

    const auto path = bundle.getFullPathName();
    if (auto found = modules.find (path); found != modules.end())
        return &found->second;

    // For Foo.vst3 this gives Foo.vst3/Contents/x86_64-linux/Foo.so; a bundle whose binary is
    // named otherwise does not load.
    const auto binary = bundle.getChildFile ("Contents/x86_64-linux")
                            .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    Module module;
    module.handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (module.handle == nullptr)
    {
        error = "cannot load " + binary.getFullPathName() + ": " + juce::String (dlerror());
        return nullptr;
    }
    using Entry = bool (*) (void*);
    using GetFactory = IPluginFactory* (*)();
    auto entry = reinterpret_cast<Entry> (dlsym (module.handle, "ModuleEntry"));
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (module.handle, "GetPluginFactory"));
    // The order of the tests counts: ModuleEntry has to succeed before the factory is asked for.
    if (entry == nullptr || getFactory == nullptr || ! entry (module.handle)
        || (module.factory = getFactory()) == nullptr)
    {
        error = "the module of " + bundle.getFileName() + " gives no factory";
        return nullptr;
    }
    return &modules.emplace (path, module).first->second;
}

// The result carries a reference of its own, which the caller must release; ~Impl does so for the
// three that create obtains. Null when the object is null or lacks the interface.
template <typename Interface>
Interface* queryFrom (FUnknown* object)
{
    void* result = nullptr;
    if (object == nullptr || object->queryInterface (Interface::iid, &result) != kResultOk)
        return nullptr;
    return static_cast<Interface*> (result);
}

juce::String fromString128 (const Vst::String128 text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}
} // namespace

struct DirectVst3::Impl
{
    explicit Impl (DirectHost& h) : handler (h) {}

    // Takes down whatever create got as far as making, which is why the pointers are tested: a
    // failed create destroys a half-built Impl. The halves are disconnected while both still live,
    // the extra interfaces are released next, and the controller goes before the component.
    // application and handler are members, so they outlive all these calls.
    ~Impl()
    {
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        for (FUnknown* p : { (FUnknown*) componentPoint, (FUnknown*) controllerPoint, (FUnknown*) processor })
            if (p != nullptr)
                p->release();
        if (controller != nullptr)
        {
            controller->setComponentHandler (nullptr);
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    Vst::HostApplication application;
    Handler handler;
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;

    Changes input, output;
    // 0 and 1 are the input channels, 2 and 3 the output; setupProcessing makes each of them
    // maxBlock samples long.
    std::vector<float> silence[4];
    double sampleRate = 48000.0;
    juce::int64 samplePosition = 0;
};

void DirectVst3::syncControllerOf (Impl& impl)
{
    MemoryStream stream;
    if (impl.component->getState (&stream) == kResultOk)
    {
        // Writing the state leaves the stream at its end, so without the rewind the controller
        // would find nothing to read.
        stream.seek (0, IBStream::kIBSeekSet, nullptr);
        impl.controller->setComponentState (&stream);
    }
}

// Once impl exists, every early return destroys it, and its destructor undoes the steps taken so
// far; error names the step that failed.
std::unique_ptr<DirectVst3> DirectVst3::create (const juce::File& bundle, DirectHost& host, juce::String& error)
{
    auto* module = openModule (bundle, error);
    if (module == nullptr)
        return {};

    auto impl = std::make_unique<Impl> (host);
    juce::String className;
    TUID componentClass {};
    for (int32 n = 0; n < module->factory->countClasses(); ++n)
    {
        PClassInfo info {};
        // The first class of the audio effect category is taken; classes of other categories, such
        // as edit controllers, are skipped, and further effects are passed over.
        if (module->factory->getClassInfo (n, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            std::memcpy (componentClass, info.cid, sizeof (TUID));
            className = info.name;
            break;
        }
    }
    if (className.isEmpty())
    {
        error = "the factory offers no audio module class";
        return {};
    }

    void* object = nullptr;
    if (module->factory->createInstance (componentClass, Vst::IComponent::iid, &object) != kResultOk || object == nullptr)
    {
        error = "the factory made no component";
        return {};
    }
    impl->component = static_cast<Vst::IComponent*> (object);
    if (impl->component->initialize (&impl->application) != kResultOk)
    {
        error = "the component refused to initialise";
        return {};
    }

    TUID controllerClass {};
    object = nullptr;
    // Expects the controller as a class of its own. A plug-in that implements it only in the
    // component object is turned away here, as the component is not queried for it.
    if (impl->component->getControllerClassId (controllerClass) != kResultOk
        || module->factory->createInstance (controllerClass, Vst::IEditController::iid, &object) != kResultOk
        || object == nullptr)
    {
        error = "no edit controller";
        return {};
    }
    impl->controller = static_cast<Vst::IEditController*> (object);
    if (impl->controller->initialize (&impl->application) != kResultOk)
    {
        error = "the edit controller refused to initialise";
        return {};
    }

    impl->processor = queryFrom<Vst::IAudioProcessor> (impl->component);
    impl->componentPoint = queryFrom<Vst::IConnectionPoint> (impl->component);
    impl->controllerPoint = queryFrom<Vst::IConnectionPoint> (impl->controller);
    if (impl->processor == nullptr || impl->componentPoint == nullptr || impl->controllerPoint == nullptr)
    {
        error = "the plug-in lacks an audio processor or a connection point";
        return {};
    }
    impl->componentPoint->connect (impl->controllerPoint);
    impl->controllerPoint->connect (impl->componentPoint);
    impl->controller->setComponentHandler (&impl->handler);

    syncControllerOf (*impl);

    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    // Stereo in and out matches the two channels that process supplies. Arrangements and buses are
    // settled here because VST3 wants them fixed before the component is activated.
    impl->processor->setBusArrangements (&stereo, 1, &stereo, 1);
    for (auto [type, direction] : { std::pair { Vst::kAudio, Vst::kInput }, std::pair { Vst::kAudio, Vst::kOutput },
                                    std::pair { Vst::kEvent, Vst::kInput }, std::pair { Vst::kEvent, Vst::kOutput } })
        if (impl->component->getBusCount (type, direction) > 0)
            impl->component->activateBus (type, direction, 0, true);

    std::unique_ptr<DirectVst3> plugin (new DirectVst3 (std::move (impl)));
    plugin->className = className;
    auto* controller = plugin->impl->controller;
    for (int32 n = 0; n < controller->getParameterCount(); ++n)
    {
        Vst::ParameterInfo info {};
        // A parameter that gives no info is left out, so a position in params need not equal the
        // controller's own index; the id is what links the two.
        if (controller->getParameterInfo (n, info) != kResultOk)
            continue;
        Parameter p;
        p.id = info.id;
        p.title = fromString128 (info.title);
        p.automatable = (info.flags & Vst::ParameterInfo::kCanAutomate) != 0;
        p.programChange = (info.flags & Vst::ParameterInfo::kIsProgramChange) != 0;
        p.bypass = (info.flags & Vst::ParameterInfo::kIsBypass) != 0;
        p.steps = info.stepCount;
        p.defaultValue = info.defaultNormalizedValue;
        plugin->params.push_back (p);
    }
    return plugin;
}

DirectVst3::DirectVst3 (std::unique_ptr<Impl> i) : impl (std::move (i)) {}
DirectVst3::~DirectVst3() = default;

int DirectVst3::indexOf (juce::uint32 paramId) const
{
    for (size_t n = 0; n < params.size(); ++n)
        if (params[n].id == paramId)
            return (int) n;
    return -1;
}

// Must be called while the plug-in is inactive. The silence buffers get their size here and
// process relies on it, so numSamples there must not exceed maxBlock.
bool DirectVst3::setupProcessing (double sampleRate, int maxBlock)
{
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlock, sampleRate };
    impl->sampleRate = sampleRate;
    for (auto& channel : impl->silence)
        channel.assign ((size_t) maxBlock, 0.0f);
    return impl->processor->setupProcessing (setup) == kResultOk;
}

bool DirectVst3::setActive (bool active)
{
    return impl->component->setActive (active) == kResultOk;
}

bool DirectVst3::setProcessing (bool processing)
{
    // A plug-in may leave setProcessing unimplemented, so that answer counts as success.
    const auto result = impl->processor->setProcessing (processing);
    return result == kResultOk || result == kNotImplemented;
}

// Changes go in at sample 0, and the plug-in's own come back as one value a parameter. ppq is the
// caller's, while the sample position is counted here and runs on across deactivation, playing or
// not.
std::vector<DirectVst3::Change> DirectVst3::process (int numSamples, const std::vector<Change>& changes, bool playing, double ppq)
{
    auto& i = *impl;
    i.input.clear();
    i.output.clear();
    for (const auto& c : changes)
    {
        int32 index = 0;
        if (auto* q = i.input.addParameterData (c.id, index))
            q->addPoint (0, c.value, index);
    }

    float* ins[2] = { i.silence[0].data(), i.silence[1].data() };
    float* outs[2] = { i.silence[2].data(), i.silence[3].data() };
    std::fill_n (ins[0], numSamples, 0.0f);
    std::fill_n (ins[1], numSamples, 0.0f);
    Vst::AudioBusBuffers inBus {}, outBus {};
    inBus.numChannels = outBus.numChannels = 2;
    inBus.channelBuffers32 = ins;
    outBus.channelBuffers32 = outs;

    Vst::ProcessContext context {};
    context.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kProjectTimeMusicValid
                    | Vst::ProcessContext::kTimeSigValid | (playing ? Vst::ProcessContext::kPlaying : 0);
    context.sampleRate = i.sampleRate;
    context.projectTimeSamples = i.samplePosition;
    // Fixed at two quarter notes a second, so ppq has to advance by numSamples / sampleRate * 2 a
    // block to agree with it.
    context.tempo = 120.0;
    context.projectTimeMusic = ppq;
    context.timeSigNumerator = context.timeSigDenominator = 4;

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = &i.input;
    data.outputParameterChanges = &i.output;
    data.processContext = &context;
    i.processor->process (data);
    i.samplePosition += numSamples;

    std::vector<Change> reported;
    for (int32 n = 0; n < i.output.getParameterCount(); ++n)
    {
        // Only a queue's last point is reported: with 0.2 at sample 0 and 0.7 at sample 512 the
        // result holds 0.7. Empty queues add nothing.
        auto* q = i.output.getParameterData (n);
        int32 offset = 0;
        Vst::ParamValue value = 0;
        if (q != nullptr && q->getPointCount() > 0 && q->getPoint (q->getPointCount() - 1, offset, value) == kResultOk)
            reported.push_back ({ q->getParameterId(), value });
    }
    return reported;
}

int DirectVst3::latencySamples()
{
    return (int) impl->processor->getLatencySamples();
}

double DirectVst3::controllerValue (juce::uint32 paramId)
{
    return impl->controller->getParamNormalized (paramId);
}

void DirectVst3::setControllerValue (juce::uint32 paramId, double value)
{
    impl->controller->setParamNormalized (paramId, value);
}

void DirectVst3::syncController()
{
    syncControllerOf (*impl);
}

juce::MemoryBlock DirectVst3::getState()
{
    MemoryStream stream;
    if (impl->component->getState (&stream) != kResultOk)
        return {};
    return juce::MemoryBlock (stream.getData(), (size_t) stream.getSize());
}

bool DirectVst3::setState (const juce::MemoryBlock& state)
{
    // Wraps the caller's memory without copying it, so state has to stay alive through both calls
    // below; the cast is there because the stream's constructor takes a non-const pointer.
    MemoryStream stream (const_cast<void*> (state.getData()), (TSize) state.getSize());
    // If the component refuses the state, the controller is left alone rather than shown values
    // the processor did not take.
    if (impl->component->setState (&stream) != kResultOk)
        return false;
    // The edit controller reads the values back; JUCE's answers "not
    // implemented" for the stream itself, which a host does not hold against it.
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    impl->controller->setComponentState (&stream);
    return true;
}
} // namespace HostKit
