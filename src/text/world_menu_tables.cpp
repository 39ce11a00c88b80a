/*
 * Holds the world menu's texts as constant tables that pair a language with the string to show.
 * Each table lists the same fourteen languages in the same order, and the accessors look an entry
 * up by language through text() and not by position. The strings are complete: punctuation, line
 * breaks and star counts are part of them, and nothing is filled in here. The tables are
 * constexpr, so the compiler builds them and other static initializers can read them without
 * depending on start-up order.
 */
#include "src/text/world_menu_tables.h"

namespace vt::text {

// Texts are kept exactly as the players see them, odd spacing and spelling included.
// clang-format off
extern constexpr TextTable kNatureWorldTitleText{
    {Language::English, "Forest"},
    {Language::French, "Forêt"},
    {Language::Arabic, "غابة"},
    {Language::Dutch, "Bos"},
    {Language::German, "Wald"},
    {Language::Italian, "Foresta"},
    {Language::Japanese, "森林"},
    {Language::Polish, "Las"},
    {Language::Portuguese, "Floresta"},
    {Language::Russian, "лес"},
    {Language::Spanish, "Bosque"},
    {Language::Turkish, "Orman"},
    {Language::Chinese, "森林"},
    {Language::Vietnamese, "Rừng"},
};

// The extern is about linkage. A constexpr object is const, and a const at namespace scope is
// private to its source file unless it is declared extern, here or in an included header. The
// accessors live in another source file and link against this one definition.
extern constexpr TextTable kDesertWorldTitleText{
    {Language::English, "Desert"},
    {Language::French, "désert"},
    {Language::Arabic, "صحراء"},
    {Language::Dutch, "Woestijn"},
    {Language::German, "Wüste"},
    {Language::Italian, "Deserto"},
    {Language::Japanese, "砂漠"},
    {Language::Polish, "Pustynia"},
    {Language::Portuguese, "Deserto"},
    {Language::Russian, "пустынный"},
    {Language::Spanish, "Desierto"},
    {Language::Turkish, "Çöl"},
    {Language::Chinese, "沙漠"},
    {Language::Vietnamese, "Sa mạc"},
};

// Japanese and Chinese share one character here, as they share "森林" in the forest table, so a
// language can't be worked out backwards from a text. Italian carries its article, "La neve",
// which matters to code that would join a title to another word.
extern constexpr TextTable kSnowyWorldTitleText{
    {Language::English, "Snowy"},
    {Language::French, "Neige"},
    {Language::Arabic, "ثلج"},
    {Language::Dutch, "Sneeuw"},
    {Language::German, "Schnee"},
    {Language::Italian, "La neve"},
    {Language::Japanese, "雪"},
    {Language::Polish, "Śnieg"},
    {Language::Portuguese, "Neve"},
    {Language::Russian, "Снег"},
    {Language::Spanish, "Nieve"},
    {Language::Turkish, "Kar"},
    {Language::Chinese, "雪"},
    {Language::Vietnamese, "Có tuyết"},
};

// The bare word, kept apart from the titles above. Portuguese and Spanish are both "Mundo", and
// Japanese and Chinese are both "世界", yet each language has its own row, so one can be reworded
// without changing the other.
extern constexpr TextTable kWorldText{
    {Language::English, "World"},
    {Language::French, "Monde"},
    {Language::Arabic, "العالمية"},
    {Language::Dutch, "Wereld"},
    {Language::German, "Welt"},
    {Language::Italian, "Mondo"},
    {Language::Japanese, "世界"},
    {Language::Polish, "Świat"},
    {Language::Portuguese, "Mundo"},
    {Language::Russian, "Мир"},
    {Language::Spanish, "Mundo"},
    {Language::Turkish, "Dünya"},
    {Language::Chinese, "世界"},
    {Language::Vietnamese, "Thế giới"},
};

// The Turkish entry has the dotless "ı", whose capital is "I". A case conversion that ignores the
// language turns "çıkış" into "ÇIKIŞ" and back into "çikiş", which is a different spelling, so any
// change of case has to know the language.
extern constexpr TextTable kExitText{
    {Language::English, "Exit"},
    {Language::French, "Sortie"},
    {Language::Arabic, "ىخرج"},
    {Language::Dutch, "Uitgang"},
    {Language::German, "Ausgang"},
    {Language::Italian, "Uscita"},
    {Language::Japanese, "出口"},
    {Language::Polish, "Wyjście"},
    {Language::Portuguese, "Saída"},
    {Language::Russian, "Выход"},
    {Language::Spanish, "Salida"},
    {Language::Turkish, "çıkış"},
    {Language::Chinese, "出口"},
    {Language::Vietnamese, "Lối thoát"},
};

// Lengths vary a lot for one button: "OK" is two bytes, while "w porządku" is two words with a
// letter outside ASCII. A width or a buffer sized for the English word won't fit them all, and
// byte counts differ from character counts.
extern constexpr TextTable kOkayText{
    {Language::English, "Okay"},
    {Language::French, "d'accord"},
    {Language::Arabic, "حسنا"},
    {Language::Dutch, "oke"},
    {Language::German, "okay"},
    {Language::Italian, "Va bene"},
    {Language::Japanese, "はい"},
    {Language::Polish, "w porządku"},
    {Language::Portuguese, "OK"},
    {Language::Russian, "Хорошо"},
    {Language::Spanish, "Bueno"},
    {Language::Turkish, "Tamam"},
    {Language::Chinese, "好的"},
    {Language::Vietnamese, "đuợc"},  // "ợ" is "ơ" + combining dot below (U+0323), as shipped
};

// English and Dutch are both "Later". A check that Dutch was picked can't use this table, because
// falling back to English would look the same; kExitText tells the two apart with "Exit" and
// "Uitgang".
extern constexpr TextTable kLaterText{
    {Language::English, "Later"},
    {Language::French, "Plus tard"},
    {Language::Arabic, "في وقت لاحق"},
    {Language::Dutch, "Later"},
    {Language::German, "Später"},
    {Language::Italian, "Dopo"},
    {Language::Japanese, "後で"},
    {Language::Polish, "Później"},
    {Language::Portuguese, "Mais tarde"},
    {Language::Russian, "Позже"},
    {Language::Spanish, "Luego"},
    {Language::Turkish, "Sonra"},
    {Language::Chinese, "后来"},
    {Language::Vietnamese, "Một lát sau"},
};

// The dots and the question mark belong to the text, so a caller must not add its own. The mark
// also differs by script: Arabic uses "؟", Japanese and Chinese use the full-width "？", and the
// other entries use the ASCII "?".
extern constexpr TextTable kAreYouSureText{
    {Language::English, "Are You Sure .. ?"},
    {Language::French, "Êtes-vous sûr .. ?"},
    {Language::Arabic, "هل أنت واثق .. ؟"},
    {Language::Dutch, "Weet je het zeker .. ?"},
    {Language::German, "Bist du sicher .. ?"},
    {Language::Italian, "Sei sicuro .. ?"},
    {Language::Japanese, "本気ですか .. ？"},
    {Language::Polish, "Jesteś pewny .. ?"},
    {Language::Portuguese, "Você tem certeza .. ?"},
    {Language::Russian, "Ты уверен .. ?"},
    {Language::Spanish, "Estás seguro .. ?"},
    {Language::Turkish, "Emin misiniz .. ?"},
    {Language::Chinese, "你确定 .. ？"},
    {Language::Vietnamese, "Bạn có chắc không .. ?"},
};

// A short label; the longer request is in kRateUsDescriptionText. The number of words varies, from
// the single Italian "Valutaci" to four in Vietnamese, and the Japanese and Chinese entries have
// no spaces, so a line can't be broken by looking for spaces alone.
extern constexpr TextTable kRateUsText{
    {Language::English, "Rate Us"},
    {Language::French, "Évaluez nous"},
    {Language::Arabic, "قيمنا"},
    {Language::Dutch, "Beoordeel ons"},
    {Language::German, "Bewerten Sie uns"},
    {Language::Italian, "Valutaci"},
    {Language::Japanese, "評価"},
    {Language::Polish, "Oceń nas"},
    {Language::Portuguese, "Nos avalie"},
    {Language::Russian, "Оцените нас"},
    {Language::Spanish, "Nos califica"},
    {Language::Turkish, "Bizi değerlendirin"},
    {Language::Chinese, "为我们评分"},
    {Language::Vietnamese, "Đánh giá chúng tôi"},
};

// These are whole phrases and are not put together from kWorldText. Arabic shows why: the word for
// world differs between the two tables. A new wording in kWorldText therefore has no effect here,
// and both tables need the edit if they are to agree.
extern constexpr TextTable kWorldLockedText{
    {Language::English, "World Locked"},
    {Language::French, "Monde verrouillé"},
    {Language::Arabic, "العالم مقفل"},
    {Language::Dutch, "Wereld op slot"},
    {Language::German, "Welt gesperrt"},
    {Language::Italian, "Mondo bloccato"},
    {Language::Japanese, "世界ロック"},
    {Language::Polish, "Świat zablokowany"},
    {Language::Portuguese, "Mundo bloqueado"},
    {Language::Russian, "Мир закрыт"},
    {Language::Spanish, "Mundo bloqueado"},
    {Language::Turkish, "Dünya Kilitli"},
    {Language::Chinese, "世界锁定"},
    {Language::Vietnamese, "Thế giới bị khóa"},
};

// English and French contain a line break with a space on both sides, so English splits into "All
// levels are " and " Unlocked". The other entries are a single line. A label that shows this text
// has to cope with one line or two, depending on the language.
extern constexpr TextTable kLevelsUnlockedText{
    {Language::English, "All levels are \n Unlocked"},
    {Language::French, "Tous les niveaux \n DÉVERROUILLÉ"},
    {Language::Arabic, "جميع المستويات فتحها"},
    {Language::Dutch, "Alle niveaus ONTGRENDELD"},
    {Language::German, "Alle Ebenen sind ENTSPERRT"},
    {Language::Italian, "Tutti i livelli SBLOCCATI"},
    {Language::Japanese, "すべてのレベルがロックされていない"},
    {Language::Polish, "Wszystkie poziomy odblokowane"},
    {Language::Portuguese, "Todos os níveis desbloqueados"},
    {Language::Russian, "Все уровни разблокированы"},
    {Language::Spanish, "Todos los niveles desbloqueados"},
    {Language::Turkish, "Tüm seviyeler kilidi açıldı"},
    {Language::Chinese, "Unlock all levels"},
    {Language::Vietnamese, "Tất cả các cấp đều được mở khóa"},
};

// The longest texts of the menu, each a single string without a line break, so wrapping is left to
// whatever draws them. Much of the text takes two or three bytes per character in UTF-8, and
// cutting it at a fixed byte count could split a character in half.
extern constexpr TextTable kRateUsDescriptionText{
    {Language::English, "We hope you're enjoying our game.Will you please take a moment to rate it ..? C'mon help a developer out ... Thanks"},
    {Language::French, "Nous espérons que vous apprécierez notre jeu. S'il vous plaît prenez un moment pour le noter ..? Allez aider un développeur ... Merci"},
    {Language::Arabic, "نتمنى أن تستمتعوا بلعبتنا. هل من الممكن أن تأخذ لحظة لتقييمها ..؟ هيا مساعدة مطور خارج ... شكرا"},
    {Language::Dutch, "We hopen dat je geniet van ons spel. Wil je alsjeblieft een moment nemen om het te beoordelen ..? Kom op, help een ontwikkelaar ... Bedankt"},
    {Language::German, "Wir hoffen, dass Sie unser Spiel genießen. Nehmen Sie sich bitte einen Moment Zeit, um es zu bewerten. Komm 'mal einem Entwickler aus ... Danke"},
    {Language::Italian, "Speriamo che ti piaccia il nostro gioco. Ti prego, prenditi un momento per valutarlo ...? Dai, aiuta uno sviluppatore ... Grazie"},
    {Language::Japanese, "あなたは私たちのゲームを楽しんでいることを願っています。 開発者を助けてください...ありがとう"},
    {Language::Polish, "Mamy nadzieję, że podoba ci się nasza gra. Czy poświęcisz chwilę, aby ją ocenić? Chodź, pomóż programistom ... Dzięki"},
    {Language::Portuguese, "Esperamos que você esteja gostando do nosso jogo. Por favor, reserve um momento para avaliá-lo ..? Vamos ajudar um desenvolvedor para fora ... Obrigado"},
    {Language::Russian, "Мы надеемся, что вам понравится наша игра. Будете ли вы потратить минутку, чтобы оценить ее? .. C'mon помогите разработчику ... Спасибо"},
    {Language::Spanish, "Esperamos que disfrutes de nuestro juego. ¿Podrías tomarte un momento para calificarlo? Vamos a ayudar a un desarrollador a salir ... Gracias"},
    {Language::Turkish, "Umarız oyunumuzun tadını çıkarırsınız. Lütfen bunu değerlendirmek için bir dakikanızı ayırın ..? Bir geliştiriciye yardım edin ... Teşekkürler"},
    {Language::Chinese, "我们希望你喜欢我们的游戏，请你花点时间评分..？ 来吧，帮助开发者......谢谢"},
    {Language::Vietnamese, "Chúng tôi hy vọng bạn thích trò chơi của chúng tôi. Bạn có vui lòng dành chút thời gian để đánh giá nó không ..? Hãy giúp đỡ một nhà phát triển ... Cảm ơn"},
};

// The star count 80 is typed into every entry and not read from a game rule, so a new threshold
// means editing all fourteen strings. The world's name is typed in as well, independently of
// kNatureWorldTitleText. Entries end in a line break, and the Vietnamese one has a space after it,
// so removing just a final "\n" leaves that entry unchanged.
extern constexpr TextTable kWorldLockedDescriptionText{
    {Language::English, "Get minimum of 80 stars in Forest World to unlock this world . . .\n"},
    {Language::French, "Obtenez au moins 80 étoiles dans Forest World pour débloquer ce monde. . .\n"},
    {Language::Arabic, "احصل على 80 نجمة على الأقل في Forest World لفتح هذا العالم. . .\n"},
    {Language::Dutch, "Ontvang minimum 80 sterren in Forest World om deze wereld te ontgrendelen. . .\n"},
    {Language::German, "Erhalte mindestens 80 Sterne in Forest World, um diese Welt zu öffnen. . .\n"},
    {Language::Italian, "Ottieni un minimo di 80 stelle in Forest World per sbloccare questo mondo. . .\n"},
    {Language::Japanese, "この世界のロックを解除するには、自然界で最低80個の星を取得します。 。 。\n"},
    {Language::Polish, "Zdobądź minimum 80 gwiazd w świecie przyrody, aby odblokować ten świat. . .\n"},
    {Language::Portuguese, "Obter um mínimo de 80 estrelas no mundo da Forestza para desbloquear este mundo. . .\n"},
    {Language::Russian, "Получите минимум 80 звезд в мире природы, чтобы открыть этот мир. , ,\n"},
    {Language::Spanish, "Obtén un mínimo de 80 estrellas en el mundo de la naturaleza para desbloquear este mundo. . .\n"},
    {Language::Turkish, "Bu dünyanın kilidini açmak için doğa dünyasında en az 80 yıldız alın. . .\n"},
    {Language::Chinese, "在自然界中获得至少80颗星，以解锁这个世界。。。\n"},
    {Language::Vietnamese, "Nhận tối thiểu 80 sao trong Thế giới rừng để mở khóa thế giới này. . . \n "},
};

// The counterpart of the table above for a lock that depends on Desert World stars. The count is
// again part of the text, so it has to be kept in step by hand with the rule that opens the world.
// Each entry ends in "\n", which adds an empty last line where the text is drawn as it stands.
extern constexpr TextTable kSnowLockedDescriptionText{
    {Language::English, "Get minimum of 40 stars in Desert World to unlock this world . . .\n"},
    {Language::French, "Obtenez au moins 40 étoiles dans le monde du désert pour débloquer ce monde. . .\n"},
    {Language::Arabic, "احصل على 25 نجمة على الأقل في عالم الصحراء لفتح هذا العالم. . .\n"},
    {Language::Dutch, "Ontvang minimaal 40 sterren in de woestijn om deze wereld te ontgrendelen. . .\n"},
    {Language::German, "Erreiche mindestens 40 Sterne in der Wüstenwelt, um diese Welt freizuschalten. . .\n"},
    {Language::Italian, "Ottieni un minimo di 40 stelle nel mondo del deserto per sbloccare questo mondo. . .\n"},
    {Language::Japanese, "この世界のロックを解除するには、砂漠の世界で最低40の星を獲得してください。 。 。\n"},
    {Language::Polish, "Zdobądź minimum 40 gwiazd w pustynnym świecie, aby odblokować ten świat. . .\n"},
    {Language::Portuguese, "Obter um mínimo de 40 estrelas no mundo do deserto para desbloquear este mundo. . .\n"},
    {Language::Russian, "Получите минимум 40 звезд в мире пустыни, чтобы открыть этот мир. , ,\n"},
    {Language::Spanish, "Obtén un mínimo de 40 estrellas en el mundo desértico para desbloquear este mundo. . .\n"},
    {Language::Turkish, "Bu dünyanın kilidini açmak için çöl dünyasında en az 40 yıldız alın. . .\n"},
    {Language::Chinese, "在沙漠世界中至少获得40颗星，以解锁这个世界。。。\n"},
    {Language::Vietnamese, "Nhận tối thiểu 40 sao trong Thế giới sa mạc để mở khóa thế giới này. . . \n"},
};
// clang-format on

}  // namespace vt::text
