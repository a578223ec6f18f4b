// Writes the two factory data sets (RavuZIDU and DediROVE ZOV) into the
// folder given as the only argument. The output depends on nothing but this
// program: the same sources give the same bytes.
//
// Programs 1-200 are composed sounds with distinct names and categories;
// programs 201-300 are the plain starting program, unnamed on the RavuZIDU
// and named "INITPROG" on the DediROVE ZOV.

#include <cstdio>

#include "model/BankFolder.h"
#include "model/Patch_Class.h"
#include "ProgramDesigner.h"
#include "ProgramNames.h"

namespace
{
constexpr const char* kHeadTag = "RavuZiduData>";
constexpr const char* kTailTag = "<RavuZiduDataRavuZiduData><RavuZiduData";
constexpr int kComposedCount = 200;

struct Model
{
    bool neo;
    const char* fileName;
    uint64_t seed;
    // Names the instrument's own sets are known by, from program 1 on.
    std::initializer_list<const char*> fixedNames;
    const char* initName;
};

// Decodes the record again and checks that it gives back every value and
// that each value lies within its parameter's limits.
bool isValidRecord (const ByteArray& record, const Patch_Class& source, juce::String& problem)
{
    Patch_Class check;
    check.set_PAR_Voice();
    check.neoModel = source.neoModel;
    check.Patch_Set (record);

    for (int i = 0; i < kVoiceParamCount; ++i)
    {
        const int v = check.value[i];
        if (v != source.value[i] || v < check.minValue[i] || (float) v > check.maxValue[i])
        {
            problem << "parameter " << i << " value " << v << " (designed " << source.value[i]
                    << ", limits " << check.minValue[i] << ".." << check.maxValue[i] << ")";
            return false;
        }
    }
    return true;
}

bool writeSet (const Model& model, const juce::File& folder)
{
    Patch_Class patch;
    patch.set_PAR_Voice();
    patch.neoModel = model.neo ? 1 : 0;

    Random random (model.seed);
    ProgramNames names;
    for (auto* fixed : model.fixedNames)
        names.reserve (fixed);
    names.reserve (model.initName);

    juce::MemoryOutputStream out;
    out.write (kHeadTag, (size_t) kFactoryHeadTagSize);

    for (int n = 0; n < kBankProgramCount; ++n)
    {
        if (n < kComposedCount)
        {
            const bool fixedName = n < (int) model.fixedNames.size();
            const int category = fixedName ? 0 : random.range (0, 7);
            const auto style = styleOfCategory (category, model.neo);
            designProgram (patch, style, random);
            setNameAndCategory (patch, fixedName ? juce::String (*(model.fixedNames.begin() + n))
                                                 : names.make (style, random), category);
        }
        else
        {
            designInitProgram (patch);
            setNameAndCategory (patch, model.initName, 0);
        }

        const auto record = patch.KK_Encode();
        juce::String problem;
        if (! isValidRecord (record, patch, problem))
        {
            std::fprintf (stderr, "%s program %d: %s\n", model.fileName, n + 1, problem.toRawUTF8());
            return false;
        }
        out.write (record.begin(), (size_t) record.size());
    }

    out.write (kTailTag, (size_t) kFactoryTailTagSize);
    jassert ((int) out.getDataSize() == kFactorySetSize);

    const auto file = folder.getChildFile (model.fileName);
    if (! file.replaceWithData (out.getData(), out.getDataSize()))
    {
        std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
        return false;
    }
    std::printf ("%s: %d bytes\n", file.getFullPathName().toRawUTF8(), (int) out.getDataSize());
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: factorydata <output folder>\n");
        return 2;
    }

    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    const Model models[] = {
        { false, "resource_BankFolder_factory.dat", 0x5241565a49445530ull, { "Stab King", "Synth 1984" }, "" },
        { true, "resource_BankFolder_factory_neo.dat", 0x44454449524f5645ull, { "Hello KKNs" }, "INITPROG" },
    };
    for (const auto& model : models)
        if (! writeSet (model, folder))
            return 1;
    return 0;
}
