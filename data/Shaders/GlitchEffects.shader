{
    "FragShader": "GlitchEffects.frag",
    "VtxShader": "VertexTransform.vert"
}
