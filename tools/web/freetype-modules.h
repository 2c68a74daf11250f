/* FreeType modules of the browser build, in place of FreeType's full list: the game draws
   TrueType fonts (DejaVu) only. build-deps.sh points FT_CONFIG_MODULES_H here; modules not named
   are still compiled but never referenced, so the linker drops them. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
