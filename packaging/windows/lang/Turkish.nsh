; The installer's and uninstaller's page texts (Modern UI's strings),
; Tappaloo v2's own Turkish. The words that name the player's saves come
; from the installer's SaveFolder variable, set before a page shows them.
!insertmacro LANGFILE "Turkish" = "Türkçe" "Turkce"

!ifdef MUI_WELCOMEPAGE
  ${LangFileString} MUI_TEXT_WELCOME_INFO_TITLE "$(^NameDA) kurulumuna hoş geldiniz"
  ${LangFileString} MUI_TEXT_WELCOME_INFO_TEXT "Bu sihirbaz $(^NameDA) oyununu bilgisayarınıza kuracak.$\r$\n$\r$\nOyun daha önce kurulduysa bu sürümle değiştirilir; kayıtlarınız olduğu gibi kalır. Oyun açıksa kurulum sizden onu kapatmanızı ister.$\r$\n$\r$\n$_CLICK"
!endif

!ifdef MUI_COMPONENTSPAGE
  ${LangFileString} MUI_TEXT_COMPONENTS_TITLE "Bileşenler"
  ${LangFileString} MUI_TEXT_COMPONENTS_SUBTITLE "$(^NameDA) ile birlikte nelerin kurulacağını seçin."
  ${LangFileString} MUI_INNERTEXT_COMPONENTS_DESCRIPTION_TITLE "Açıklama"
  ${LangFileString} MUI_INNERTEXT_COMPONENTS_DESCRIPTION_INFO "Açıklamasını görmek için fareyi bir bileşenin üzerine getirin."
!endif

!ifdef MUI_DIRECTORYPAGE
  ${LangFileString} MUI_TEXT_DIRECTORY_TITLE "Kurulum klasörü"
  ${LangFileString} MUI_TEXT_DIRECTORY_SUBTITLE "$(^NameDA) oyununun kurulacağı klasörü seçin."
!endif

!ifdef MUI_INSTFILESPAGE
  ${LangFileString} MUI_TEXT_INSTALLING_TITLE "Kuruluyor"
  ${LangFileString} MUI_TEXT_INSTALLING_SUBTITLE "$(^NameDA) kurulurken lütfen bekleyin."
  ${LangFileString} MUI_TEXT_FINISH_TITLE "Kurulum tamamlandı"
  ${LangFileString} MUI_TEXT_FINISH_SUBTITLE "$(^NameDA) kuruldu."
  ${LangFileString} MUI_TEXT_ABORT_TITLE "Kurulum durdu"
  ${LangFileString} MUI_TEXT_ABORT_SUBTITLE "$(^NameDA) kurulamadı."
!endif

!ifdef MUI_UNINSTFILESPAGE
  ${LangFileString} MUI_UNTEXT_UNINSTALLING_TITLE "Kaldırılıyor"
  ${LangFileString} MUI_UNTEXT_UNINSTALLING_SUBTITLE "$(^NameDA) kaldırılırken lütfen bekleyin."
  ${LangFileString} MUI_UNTEXT_FINISH_TITLE "Kaldırma tamamlandı"
  ${LangFileString} MUI_UNTEXT_FINISH_SUBTITLE "$(^NameDA) kaldırıldı; kayıtlarınız yerinde."
  ${LangFileString} MUI_UNTEXT_ABORT_TITLE "Kaldırma durdu"
  ${LangFileString} MUI_UNTEXT_ABORT_SUBTITLE "$(^NameDA) kaldırılamadı."
!endif

!ifdef MUI_FINISHPAGE
  ${LangFileString} MUI_TEXT_FINISH_INFO_TITLE "$(^NameDA) kuruldu"
  ${LangFileString} MUI_TEXT_FINISH_INFO_TEXT "$(^NameDA) bilgisayarınıza kuruldu; Başlat menüsünden açabilirsiniz.$\r$\n$\r$\nKurulumu kapatmak için Bitir'e basın."
  ${LangFileString} MUI_TEXT_FINISH_INFO_REBOOT "Kurulumun bitmesi için bilgisayarın yeniden başlatılması gerekiyor. Şimdi yeniden başlatılsın mı?"
!endif

!ifdef MUI_UNFINISHPAGE
  ${LangFileString} MUI_UNTEXT_FINISH_INFO_TITLE "$(^NameDA) kaldırıldı"
  ${LangFileString} MUI_UNTEXT_FINISH_INFO_TEXT "$(^NameDA) bilgisayarınızdan kaldırıldı.$\r$\n$\r$\nKayıtlarınız silinmedi: $SaveFolder klasöründe duruyor. Oyunu yeniden kurarsanız kaldığınız yerden devam edersiniz.$\r$\n$\r$\nKapatmak için Bitir'e basın."
  ${LangFileString} MUI_UNTEXT_FINISH_INFO_REBOOT "Kaldırmanın bitmesi için bilgisayarın yeniden başlatılması gerekiyor. Şimdi yeniden başlatılsın mı?"
!endif

!ifdef MUI_FINISHPAGE | MUI_UNFINISHPAGE
  ${LangFileString} MUI_TEXT_FINISH_REBOOTNOW "Şimdi yeniden başlat"
  ${LangFileString} MUI_TEXT_FINISH_REBOOTLATER "Daha sonra kendim yeniden başlatacağım"
  ${LangFileString} MUI_TEXT_FINISH_RUN "$(^NameDA) oyununu şimdi aç"
  ${LangFileString} MUI_TEXT_FINISH_SHOWREADME "Beni Oku dosyasını göster"
  ${LangFileString} MUI_BUTTONTEXT_FINISH "&Bitir"
!endif

!ifdef MUI_UNCONFIRMPAGE
  ${LangFileString} MUI_UNTEXT_CONFIRM_TITLE "$(^NameDA) oyununu kaldır"
  ${LangFileString} MUI_UNTEXT_CONFIRM_SUBTITLE "Oyun bu bilgisayardan kaldırılacak; kayıtlarınız kalacak."
!endif

!ifdef MUI_ABORTWARNING
  ${LangFileString} MUI_TEXT_ABORTWARNING "$(^Name) kurulumundan çıkmak istiyor musunuz?"
!endif

!ifdef MUI_UNABORTWARNING
  ${LangFileString} MUI_UNTEXT_ABORTWARNING "$(^Name) kaldırmasından çıkmak istiyor musunuz?"
!endif
