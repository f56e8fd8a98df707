/*
 * Holds the texts and tips of one language in memory and hands out pointers into them. The first
 * GetInstance builds the object and loads the stored language; a later Load empties both
 * containers before reading the two files again. A file that cannot be loaded therefore leaves its
 * container empty, and lookups fall back to the error text or an empty tip.
 */
#include "game/foundation/text/TextScript.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/text/ScriptFile.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kResultCharacters = 510;

// The text content of each "string" child of "RESOURCES", with its element.
template <typename Fn> void ForEachEntry(const TiXmlDocument& document, Fn fn)
{
    const TiXmlElement* root = document.FirstChildElement("RESOURCES");
    for (const TiXmlElement* e = root ? root->FirstChildElement("string") : nullptr; e;
         e = e->NextSiblingElement("string")) {
        // Elements without text are skipped, so their keys count as missing in GetText.
        if (e->GetText())
            fn(*e, e->GetText());
    }
}

TextScript* g_instance = nullptr;

} // namespace

TextScript* TextScript::GetInstance()
{
    if (!g_instance)
        g_instance = new TextScript();
    return g_instance;
}

void TextScript::DeleteInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TextScript::TextScript()
{
    Load(UserDataManager::GetInstance()->GetOptions()->languageIndex);
}

void TextScript::Load(int language)
{
    // Frees the strings that earlier GetText and GetRandomTip results point to.
    Clear();
    m_language = language;
    LoadStringXml();
    LoadTipXml();
}

void TextScript::Clear()
{
    m_texts.clear();
    m_tips.clear();
}

bool TextScript::Locate(const char* fileName, std::string* folder, std::string* name) const
{
    // The name is turned into its language-specific form first, and that form is then looked up in
    // both places.
    return ScriptFile::Locate(UserDataManager::GetInstance()->GetLocalizedFileName(fileName, true), folder, name);
}

bool TextScript::Read(const std::string& folder, const std::string& name, TiXmlDocument* document) const
{
    std::string text;
    ScriptFile::Read(folder, name, &text);
    return ScriptFile::Parse(text, document);
}

void TextScript::LoadStringXml()
{
    std::string name;
    if (!Locate("string.xml", &m_folder, &name)) {
        VtDebug_Log("TextScript : [%s] not found", name.c_str());
        return;
    }
    TiXmlDocument document;
    if (!Read(m_folder, name, &document)) {
        VtDebug_Log("TEXTSCRIPT ERROR [%s/%s][%d][%d][ %s ]", m_folder.c_str(), name.c_str(), document.ErrorRow(),
                    document.ErrorCol(), document.ErrorDesc());
        return;
    }
    ForEachEntry(document, [this](const TiXmlElement& entry, const char* text) {
        if (const char* key = entry.Attribute("name"))
            m_texts[key] = text;
    });
}

void TextScript::LoadTipXml()
{
    std::string folder;
    std::string name;
    TiXmlDocument document;
    // Tips are optional: a failure is not logged and only leaves the list empty.
    if (!Locate("tip.xml", &folder, &name) || !Read(folder, name, &document))
        return;
    ForEachEntry(document, [this](const TiXmlElement&, const char* text) { m_tips.emplace_back(text); });
}

const char* TextScript::GetText(const char* key)
{
    if (!key)
        return m_errorText;
    auto found = m_texts.find(key);
    if (found != m_texts.end())
        return found->second.c_str();
    std::memset(m_result, 0, sizeof m_result);
    // The size passed includes the terminating zero, so longer keys are cut to 510 characters in
    // total. Every miss writes to this same buffer, so a caller that needs two such texts must
    // copy the first.
    std::snprintf(m_result, kResultCharacters + 1, "%s : %s", m_errorText, key);
    return m_result;
}

const char* TextScript::GetRandomTip() const
{
    // Must come before the modulo below, which would otherwise divide by zero.
    if (m_tips.empty())
        return "";
    return m_tips[static_cast<size_t>(VtRand_Next()) % m_tips.size()].c_str();
}
