/*
 * Defines the label texts of the settings panel, one compile-time table per label, which
 * settingsText() picks from and reads by language. Each table is constexpr, so a row that repeats
 * a language, or a missing English row, stops the build. Rows may stand in any order, because
 * TextTable stores each text in the slot of its language's enum value. The tables here list the
 * same fourteen languages, so a panel in one of those never mixes in English fallback labels.
 */
#include "src/text/settings_tables.h"

namespace vt::text {

// clang-format off
extern constexpr TextTable kSettingsTitleText{
    {Language::English, "Settings"},
    {Language::French, "Réglages"},
    {Language::Arabic, "الإعدادات"},
    {Language::Dutch, "Instellingen"},
    {Language::German, "Einstellungen"},
    {Language::Italian, "Impostazioni"},
    {Language::Japanese, "設定"},
    {Language::Polish, "Ustawienia"},
    {Language::Portuguese, "Definições"},
    {Language::Russian, "Настройки"},
    {Language::Spanish, "Ajustes"},
    {Language::Turkish, "Ayarlar"},
    {Language::Chinese, "设置"},
    {Language::Vietnamese, "Cài đặt"},
};

// Two languages may share a text, as Japanese and Chinese do here; only a repeated language is
// rejected.
extern constexpr TextTable kSoundVolumeText{
    {Language::English, "Sound volume"},
    {Language::French, "Volume du son"},
    {Language::Arabic, "مستوى الصوت"},
    {Language::Dutch, "Geluidsvolume"},
    {Language::German, "Lautstärke"},
    {Language::Italian, "Volume audio"},
    {Language::Japanese, "音量"},
    {Language::Polish, "Głośność"},
    {Language::Portuguese, "Volume do som"},
    {Language::Russian, "Громкость"},
    {Language::Spanish, "Volumen"},
    {Language::Turkish, "Ses düzeyi"},
    {Language::Chinese, "音量"},
    {Language::Vietnamese, "Âm lượng"},
};

// Texts are bytes, not letters: in UTF-8 the two characters of the Japanese entry take six bytes,
// so size() is no measure of label width.
extern constexpr TextTable kMusicText{
    {Language::English, "Music"},
    {Language::French, "Musique"},
    {Language::Arabic, "الموسيقى"},
    {Language::Dutch, "Muziek"},
    {Language::German, "Musik"},
    {Language::Italian, "Musica"},
    {Language::Japanese, "音楽"},
    {Language::Polish, "Muzyka"},
    {Language::Portuguese, "Música"},
    {Language::Russian, "Музыка"},
    {Language::Spanish, "Música"},
    {Language::Turkish, "Müzik"},
    {Language::Chinese, "音乐"},
    {Language::Vietnamese, "Nhạc"},
};

// Like the other labels here, this one holds no line breaks, so each stays on one line unless the
// widget wraps it.
extern constexpr TextTable kFullscreenText{
    {Language::English, "Fullscreen"},
    {Language::French, "Plein écran"},
    {Language::Arabic, "ملء الشاشة"},
    {Language::Dutch, "Volledig scherm"},
    {Language::German, "Vollbild"},
    {Language::Italian, "Schermo intero"},
    {Language::Japanese, "全画面"},
    {Language::Polish, "Pełny ekran"},
    {Language::Portuguese, "Ecrã inteiro"},
    {Language::Russian, "Полный экран"},
    {Language::Spanish, "Pantalla completa"},
    {Language::Turkish, "Tam ekran"},
    {Language::Chinese, "全屏"},
    {Language::Vietnamese, "Toàn màn hình"},
};

// The French entry is the longest label of the panel, 22 characters against 13 in English, so
// check it when changing the layout.
extern constexpr TextTable kReduceMotionText{
    {Language::English, "Reduce motion"},
    {Language::French, "Réduire les animations"},
    {Language::Arabic, "تقليل الحركة"},
    {Language::Dutch, "Minder beweging"},
    {Language::German, "Bewegung reduzieren"},
    {Language::Italian, "Riduci movimento"},
    {Language::Japanese, "動きを減らす"},
    {Language::Polish, "Ogranicz ruch"},
    {Language::Portuguese, "Reduzir movimento"},
    {Language::Russian, "Меньше движения"},
    {Language::Spanish, "Reducir movimiento"},
    {Language::Turkish, "Hareketi azalt"},
    {Language::Chinese, "减弱动态效果"},
    {Language::Vietnamese, "Giảm chuyển động"},
};

// The Russian entry is written in Cyrillic letters and does not compare equal to the Latin OK of
// other rows.
extern constexpr TextTable kSettingsDoneText{
    {Language::English, "OK"},
    {Language::French, "OK"},
    {Language::Arabic, "حسناً"},
    {Language::Dutch, "OK"},
    {Language::German, "OK"},
    {Language::Italian, "OK"},
    {Language::Japanese, "OK"},
    {Language::Polish, "OK"},
    {Language::Portuguese, "OK"},
    {Language::Russian, "ОК"},
    {Language::Spanish, "Aceptar"},
    {Language::Turkish, "Tamam"},
    {Language::Chinese, "确定"},
    {Language::Vietnamese, "OK"},
};
// clang-format on

}  // namespace vt::text
